#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/economy/Buff.h"
#include "game/persist/Buffs.h"
#include "game/persist/Inventory.h"

namespace game {

// How a buff button may be paid for.
enum class EnumBuffBuying : int32_t { COINS = 0, ADS = 1, ALL = 2 };

// The four looks of a buff button.
enum class BuffViewKind { Max, Default, Advertisement, NotEnough };

// What a buff button shows, decided in full so that the screen only copies it.
struct BuffView {
    BuffViewKind kind = BuffViewKind::Default;
    bool adsBackground = false;       // _adsBackground and _adsIcon, else the default ones
    bool currencyIconVisible = true;  // the price and its icon (hidden in the max view)
    std::string levelText;            // max: the current level; else the next one
    std::string priceText;            // the price, or the "Free" text in the advertisement view
    std::string messageText;          // max view only: the "Max" text
    bool priceRed = false;            // not enough coins
    bool interactable = true;
};

// What a tap on a buff button did.
enum class BuffPurchase { Nothing, Coins, Advertisement };

// The buff buttons' rules, apart from their screen: which view to show and what a purchase
// does. A level bought for coins takes the coins from the inventory (never below 0) and raises
// OnCoinsChanged, where the coin counter sets its text to the whole balance at once; a level
// bought through a rewarded advertisement costs nothing. Coins and levels change in memory
// together; the game data saves them with everything else, later.
class BuffShop {
public:
    BuffShop(Inventory& inventory, Buffs& buffs);

    // The coin counter refreshes here (SetCoinsText(GetCoinsCount(ALL))).
    engine::Event<> OnCoinsChanged;
    // A level was bought (either way): the button refreshes and plays its effect.
    engine::Event<const Buff&> OnLevelBought;

    uint32_t Coins() const;
    // levels[current].price: the price of the next level.
    uint32_t NextPrice(const Buff& buff) const;
    static bool AllowsCoins(EnumBuffBuying mode);
    static bool AllowsAds(EnumBuffBuying mode);

    // Max when the buff cannot go up; default when the coins pay and coins are allowed; the
    // advertisement view when a rewarded video is ready (Ads::HasRewardVideo) and allowed; else
    // not enough.
    BuffViewKind ChooseView(const Buff& buff, EnumBuffBuying mode) const;
    BuffView DescribeView(const Buff& buff, EnumBuffBuying mode, std::string_view maxText,
                          std::string_view freeText) const;

    // Buys the next level for coins when they pay and coins are allowed; else shows a rewarded
    // advertisement (when ready and allowed) whose reward buys it free of charge and whose
    // failure does nothing. buyCallback runs at the purchase itself. buff must outlive a
    // pending advertisement (the catalogue's buffs live for the run); a reward that arrives
    // after this shop has gone buys nothing.
    BuffPurchase TryBuy(const Buff& buff, EnumBuffBuying mode,
                        const std::function<void()>& buyCallback = {});
    void BuyLevel(const Buff& buff, bool forCoins, const std::function<void()>& buyCallback = {});

private:
    Inventory& _inventory;
    Buffs& _buffs;
    // Read by rewards that arrive later: they buy only while the shop lives.
    std::shared_ptr<BuffShop*> _self;
};

}  // namespace game
