// The bundle the build packs from data/: what start-up and the game ask of it is there, and the
// ids inside its records lead to records of the right kinds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "game/configs/Configs.h"
#include "game/configs/ConfigsExtensions.h"

namespace {

using namespace game;

// Points into the build tree, so the tests read the bundle this build packed and not the sources
// in data/.
const std::filesystem::path kBundle =
    std::filesystem::path(VARNOLT_BINARY_DIR) / "resources/ext_config/configs/packed_bundle.bytes";

// gtest builds a new fixture for each test, so each one loads the bundle again and no decoded
// record is carried over.
class ShippedBundle : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the tools the tests are skipped. When a bundle should have been packed, a
        // missing file is a failure.
        if (!VARNOLT_HAS_PACKED_BUNDLE) {
            GTEST_SKIP() << "built without the tools, so no bundle is packed";
        }
        ASSERT_TRUE(std::filesystem::exists(kBundle)) << kBundle;
        ASSERT_TRUE(ConfigsExtensions::LoadFile(configs, kBundle));
    }

    Configs configs;
};

TEST_F(ShippedBundle, StartUpFindsEveryStringIdWithItsClass) {
    // Get raises when the id is missing or leads to another class, so the call is a check in
    // itself; the list test adds that the record has content.
    EXPECT_FALSE(configs.Get<ConfGameLevels>("@game_levels").levels.empty());
    EXPECT_FALSE(configs.Get<ConfGameBuffs>("@game_buffs").buffs.empty());
    EXPECT_FALSE(configs.Get<ConfLootSpawn>("@loot/poor_spawn_coins").items.empty());
    EXPECT_FALSE(configs.Get<ConfDailyReward>("@time_rewards/daily_reward").days.empty());
    // Has no list to look into, so the result is dropped: not raising is the check.
    configs.Get<ConfOfflineReward>("@time_rewards/offline_reward");
    EXPECT_FALSE(configs.Get<ConfBaseMarket>("@market/market").sections.empty());
    EXPECT_FALSE(configs.Get<ConfLevelItemRewards>("@level_rewards/level_reward").items.empty());
}

TEST_F(ShippedBundle, CoinAndKeyAreConsumables) {
    // The numeric ids are pinned: if the data gave either record another id, Get would raise
    // before the types are compared.
    const auto& coin = configs.Get<ConfConsumable>(166039439u);
    const auto& key = configs.Get<ConfConsumable>(49554996u);
    EXPECT_EQ(coin.type, EnumConsumable::COIN);
    EXPECT_EQ(key.type, EnumConsumable::KEY);
    EXPECT_EQ(coin.itemType, EnumItemType::CONSUMABLE);
    int skins = 0;
    configs.Foreach<ConfSkin>([&](ConfSkin& skin) {
        EXPECT_FALSE(skin.path.empty()) << skin.strid;
        ++skins;
    });
    EXPECT_GE(skins, 2);
}

TEST_F(ShippedBundle, LevelCatalogue) {
    const auto& conf = configs.Get<ConfGameLevels>("@game_levels");
    ASSERT_EQ(conf.levels.size(), 12u);
    for (const ConfLevelData& level : conf.levels) {
        const uint32_t id = level.levelID;
        // Upper bounds are tested in rising order: 2 gives TUTORIAL, 3 and 10 give COMMON, 11
        // gives REWARD and 12 gives BOSS.
        const EnumLevelType expected = id <= 2    ? EnumLevelType::TUTORIAL
                                       : id <= 10 ? EnumLevelType::COMMON
                                       : id == 11 ? EnumLevelType::REWARD
                                                  : EnumLevelType::BOSS;
        EXPECT_EQ(level.levelType, expected) << id;
    }
    // The original order leaves out the tutorial ids 1 and 2.
    EXPECT_EQ(conf.original, (std::vector<uint32_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // Every pattern slot can be filled from the catalogue.
    std::set<EnumLevelType> types;
    for (const ConfLevelData& level : conf.levels) {
        types.insert(level.levelType);
    }
    ASSERT_FALSE(conf.customPatterns.empty());
    // Works on a copy, because the record is shared and const; adding originalPattern sends it
    // through the same checks as the custom ones.
    std::vector<ConfLevelsPattern> patterns = conf.customPatterns;
    patterns.push_back(conf.originalPattern);
    for (const ConfLevelsPattern& pattern : patterns) {
        EXPECT_FALSE(pattern.sequence.empty());
        for (const EnumLevelType t : pattern.sequence) {
            EXPECT_TRUE(types.count(t)) << static_cast<int>(t);
            // Needs its own check: the catalogue may hold tutorial levels, so being among the
            // known types would not rule them out.
            EXPECT_NE(t, EnumLevelType::TUTORIAL);
        }
    }
}

TEST_F(ShippedBundle, IdsInsideRecordsNameRecordsOfTheRightKind) {
    // Passing false accepts classes derived from ConfInventoryItem, so a consumable or a skin will
    // do.
    auto expect_item = [&](uint32_t proto, const std::string& where) {
        EXPECT_TRUE(configs.EntryExists<ConfInventoryItem>(proto, false)) << where << " " << proto;
    };
    for (const uint32_t item : configs.Get<ConfLootSpawn>("@loot/poor_spawn_coins").items) {
        // Loot items, in contrast, must be exactly ConfLootItem.
        EXPECT_TRUE(configs.EntryExists<ConfLootItem>(item, true)) << item;
    }
    for (const auto& section : configs.Get<ConfBaseMarket>("@market/market").sections) {
        // Asserted before the Get below, which would raise on a bad id; this way the test stops at
        // the line that names the cause.
        ASSERT_TRUE(configs.EntryExists<ConfBaseShop>(section.shopProto, false));
        for (const auto& item : configs.Get<ConfBaseShop>(section.shopProto).confItems) {
            expect_item(item->itemAmount.protoId, "shop item");
        }
    }
    for (const auto& reward :
         configs.Get<ConfLevelItemRewards>("@level_rewards/level_reward").items) {
        expect_item(reward.item->itemAmount.protoId, "level reward");
    }
    for (const auto& day : configs.Get<ConfDailyReward>("@time_rewards/daily_reward").days) {
        for (const auto& item : day.items.uniqueItems) {
            expect_item(item.item.protoId, "daily reward");
        }
        // The reserve item is held outside uniqueItems, so the loop above does not reach it.
        expect_item(day.items.reserveItem.item.protoId, "daily reserve");
    }
    expect_item(configs.Get<ConfOfflineReward>("@time_rewards/offline_reward").item.item.protoId,
                "offline reward");
}

TEST_F(ShippedBundle, EveryEntryDecodesUnderItsStringId) {
    for (int i = 0; i < configs.Count(); ++i) {
        const ConfBase* record = configs.At(i);
        ASSERT_NE(record, nullptr);
        if (!record->strid.empty()) {
            // The string id must lead back to this same slot. If two records shared a string id,
            // the lookup could match just one of them and the other would fail here.
            EXPECT_EQ(configs.FindEntry(record->strid), &configs[i]) << record->strid;
        }
    }
    // Holds only if each At above left its record held and counted.
    EXPECT_EQ(configs.Resolved(), configs.Count());
}

}  // namespace
