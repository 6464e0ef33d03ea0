#pragma once

namespace game {

// A shop item as the market screens show it.
enum class ItemShopState {
    Equipment = 0,  // owned and equipped
    Purchased = 1,  // owned, not equipped
    NotPurchased = 2,
};

// What a purchase came to.
enum class PurchaseResult {
    NoMoney = 0,
    Purchased = 1,
};

}  // namespace game
