/*
 * Decides how a buff button looks and carries out its purchase. ChooseView and TryBuy apply the
 * same tests in the same order, top level, then coins, then advertisement, so a change to one must
 * be made in the other or the button will promise something else than a tap does. Both ways of
 * paying end in BuyLevel, at once for coins and from the reward callback for an advertisement.
 */
#include "game/economy/BuffShop.h"

#include "game/sdk/Ads.h"
#include "game/sdk/ProductStatistics.h"

namespace game {

// _self is the only lasting owner of the shared pointer, so weak copies of it expire with the
// shop.
BuffShop::BuffShop(Inventory& inventory, Buffs& buffs)
    : _inventory(inventory), _buffs(buffs), _self(std::make_shared<BuffShop*>(this)) {}

uint32_t BuffShop::Coins() const {
    return _inventory.GetConsumableItemAmount(EnumConsumable::COIN);
}

uint32_t BuffShop::NextPrice(const Buff& buff) const {
    // At level 2 this asks for level 3, which is entry 2 of the table. At the top level the
    // request is capped and gives the last entry's price.
    return buff.GetLevelInfo(static_cast<int64_t>(buff.GetCurrentLevel(_buffs)) + 1, _buffs).price;
}

bool BuffShop::AllowsCoins(EnumBuffBuying mode) {
    return mode == EnumBuffBuying::COINS || mode == EnumBuffBuying::ALL;
}

bool BuffShop::AllowsAds(EnumBuffBuying mode) {
    return mode == EnumBuffBuying::ADS || mode == EnumBuffBuying::ALL;
}

BuffViewKind BuffShop::ChooseView(const Buff& buff, EnumBuffBuying mode) const {
    if (!buff.CanUpgrade(_buffs)) {
        return BuffViewKind::Max;
    }
    if (Coins() >= NextPrice(buff) && AllowsCoins(mode)) {
        return BuffViewKind::Default;
    }
    if (Ads::HasRewardVideo() && AllowsAds(mode)) {
        return BuffViewKind::Advertisement;
    }
    // Also reached with enough coins when the mode is ADS and no video is ready; the price then
    // shows red too.
    return BuffViewKind::NotEnough;
}

BuffView BuffShop::DescribeView(const Buff& buff, EnumBuffBuying mode, std::string_view maxText,
                                std::string_view freeText) const {
    BuffView view;
    view.kind = ChooseView(buff, mode);
    const uint32_t current = buff.GetCurrentLevel(_buffs);
    if (view.kind == BuffViewKind::Max) {
        view.currencyIconVisible = false;
        view.levelText = std::to_string(current);
        view.messageText = maxText;
        view.interactable = false;
        return view;
    }
    view.levelText = std::to_string(current + 1);
    if (view.kind == BuffViewKind::Advertisement) {
        view.adsBackground = true;
        view.priceText = freeText;
    } else {
        view.priceText = std::to_string(NextPrice(buff));
        view.priceRed = view.kind == BuffViewKind::NotEnough;
    }
    return view;
}

BuffPurchase BuffShop::TryBuy(const Buff& buff, EnumBuffBuying mode,
                              const std::function<void()>& buyCallback) {
    if (!buff.CanUpgrade(_buffs)) {
        return BuffPurchase::Nothing;
    }
    if (Coins() >= NextPrice(buff) && AllowsCoins(mode)) {
        BuyLevel(buff, true, buyCallback);
        return BuffPurchase::Coins;
    }
    if (Ads::HasRewardVideo() && AllowsAds(mode)) {
        const std::weak_ptr<BuffShop*> shop = _self;
        const Buff* bought = &buff;
        Ads::ShowReward(
            "buff",
            [shop, bought, buyCallback] {
                if (const std::shared_ptr<BuffShop*> live = shop.lock()) {
                    (*live)->BuyLevel(*bought, false, buyCallback);
                }
            },
            [] {}, {});
        return BuffPurchase::Advertisement;
    }
    return BuffPurchase::Nothing;
}

void BuffShop::BuyLevel(const Buff& buff, bool forCoins, const std::function<void()>& buyCallback) {
    // Runs before anything changes, so the callback still sees the old level and balance.
    if (buyCallback) {
        buyCallback();
    }
    // Read before the upgrade, because afterwards NextPrice would give the price of the level
    // after this one.
    const uint32_t price = NextPrice(buff);
    if (forCoins) {
        _inventory.RemoveConsumableItem(EnumConsumable::COIN, price);
        // Listeners see the reduced balance but still the old level; OnLevelBought comes once both
        // have changed.
        OnCoinsChanged.Raise();
    }
    _buffs.UpgradeLevel(buff.Type);
    if (forCoins) {
        ProductStatistics::ResourcesEvent(EnumProductResourcesFlow::SINK, "gold",
                                          static_cast<float>(price), "buff",
                                          BuffTypeName(buff.Type));
    }
    OnLevelBought.Raise(buff);
}

}  // namespace game
