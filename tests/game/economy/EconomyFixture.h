#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "game/autogen/ConfRecords.h"
#include "game/configs/BundleWriter.h"
#include "game/configs/Configs.h"
#include "game/configs/ConfigsExtensions.h"
#include "game/meta/MemoryStream.h"
#include "game/persist/Inventory.h"
#include "game/util/EnumHelper.h"
#include "tests/support/TempDir.h"

namespace economy_test {

using namespace game;

inline constexpr uint32_t kCoin = EnumHelper::kCoinItemId;
inline constexpr uint32_t kKey = EnumHelper::kKeyItemId;
inline constexpr uint32_t kClassic = 2001;  // skins, all of slot Slot2
inline constexpr uint32_t kDiver = 2002;
inline constexpr uint32_t kGlider = 2003;
inline constexpr uint32_t kBadge = 2100;    // an item without a slot
inline constexpr uint32_t kUnknown = 9999;  // no record has this id

inline std::unique_ptr<ConfBaseShopItem> ShopItem(uint32_t protoId, uint32_t price,
                                                  uint32_t amount = 1, bool skin = true) {
    std::unique_ptr<ConfBaseShopItem> item;
    if (skin) {
        item = std::make_unique<ConfSkinShopItem>();
    } else {
        item = std::make_unique<ConfBaseShopItem>();
    }
    item->price = price;
    item->itemAmount.amount = amount;
    item->itemAmount.protoId = protoId;
    item->previewPath = "Market/Preview/" + std::to_string(protoId);
    return item;
}

inline std::string Str(uint32_t id) {
    return std::to_string(id);
}

// A real configuration, packed from records the test writes: the inventory items of the game
// (coin, key, three skins, a slotless badge) plus whatever the test adds before LoadConfigs().
// The inventory looks its items up in it, as the game root binds it.
class EconomyFixture : public ::testing::Test {
protected:
    EconomyFixture() {
        AddConsumable(kCoin, EnumConsumable::COIN);
        AddConsumable(kKey, EnumConsumable::KEY);
        for (const uint32_t skin : {kClassic, kDiver, kGlider}) {
            ConfSkin record;
            record.id = skin;
            record.strid = "@items/skins/" + Str(skin);
            record.slotType = EnumSlotType::Slot2;
            record.path = "Skins/" + Str(skin);
            writer.AddRecord(record);
        }
        ConfInventoryItem badge;
        badge.id = kBadge;
        badge.strid = "@items/badge";
        badge.slotType = EnumSlotType::NONE;
        writer.AddRecord(badge);
    }

    // A record under its own id, or the id of its string id when it has none.
    void Add(ConfBase& record) {
        if (record.id == 0) {
            record.id = Configs::ID(record.strid);
        }
        writer.AddRecord(record);
    }
    void LoadConfigs() {
        ASSERT_TRUE(ConfigsExtensions::Load(
            configs, std::make_unique<metagen::MemoryStream>(writer.Build(1))));
    }

    uint32_t Coins() const { return inventory.GetConsumableItemAmount(EnumConsumable::COIN); }
    void SetCoins(uint32_t coins) { inventory.SetOrCreatePurchasedItem(kCoin, coins); }
    // The inventory as a save holds it.
    DataInventory Saved() {
        DataGame data;
        inventory.Save(data);
        return data.inventory;
    }

    static engine::WorldConfig WorldIn(const std::filesystem::path& dir, uint32_t seed) {
        engine::WorldConfig config;
        config.paths = engine::Paths::InDirectory(dir);
        config.deviceId = "5be3bd4c0a2e4e5f9d7e1f00c0ffee11";
        config.seed = seed;
        return config;
    }

    test_support::TempDir dir;
    engine::World world{WorldIn(dir.path(), 7)};
    BundleWriter writer;
    Configs configs;
    InventoryItemLookup lookup = [this](uint32_t id) -> const ConfInventoryItem& {
        return configs.Get<ConfInventoryItem>(id);
    };
    Inventory inventory{lookup};

private:
    void AddConsumable(uint32_t id, EnumConsumable type) {
        ConfConsumable record;
        record.id = id;
        record.strid = type == EnumConsumable::COIN ? "@items/coin" : "@items/key";
        record.itemType = EnumItemType::CONSUMABLE;
        record.slotType = EnumSlotType::NONE;
        record.type = type;
        writer.AddRecord(record);
    }
};

// The text of the exception action raises, or "<no error>".
template <class Error = std::exception, class Action>
std::string ErrorOf(Action&& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "<no error>";
}

}  // namespace economy_test
