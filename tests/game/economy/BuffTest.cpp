/*
 * Checks the buff catalogue built from configuration together with the levels a player owns. Most
 * cases share a fixture whose owned levels are built from the catalogue's top levels, so that
 * raising and loading are held to the configured tables. Prices are then read by passing the owned
 * levels back to a buff, which needs them when no explicit level is given. The final case reads
 * the packed bundle instead of records made in the test, and is skipped when no bundle was built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/configs/Configs.h"
#include "game/configs/ConfigsExtensions.h"
#include "game/economy/Buff.h"
#include "game/economy/BuffSettings.h"
#include "game/persist/Buffs.h"
#include "tests/game/economy/BuffTestSupport.h"

namespace game {
namespace {

class BuffTest : public ::testing::Test {
protected:
    BuffSettings settings{test::ThreeBuffs()};
    // Must stay below settings: members are initialised in declaration order, and this one takes
    // its top levels from settings.
    Buffs owned{settings.MaxLevels()};

    // Ask for configured types here, because the pointer is dereferenced whatever TryGet answers.
    // The check is an EXPECT since a fatal ASSERT cannot be used in a function that returns a
    // value.
    const Buff& Get(EnumBuffType type) {
        const Buff* buff = nullptr;
        EXPECT_TRUE(settings.TryGet(type, buff));
        return *buff;
    }
};

TEST_F(BuffTest, TheCatalogueKeepsConfigurationOrderTitlesAndIcons) {
    ASSERT_EQ(settings.LoadedBuffs().size(), 3U);
    const Buff& speed = settings.LoadedBuffs()[0];
    EXPECT_EQ(speed.Type, EnumBuffType::BUFF1);
    EXPECT_EQ(speed.Title, "Speed");
    EXPECT_EQ(speed.Icon, "UI/Buffs/Speed");
    EXPECT_EQ(speed.MaxLevel(), 3U);
    EXPECT_FALSE(Get(EnumBuffType::BUFF2).Icon.has_value());

    ConfGameBuffs two;
    two.buffs = {test::MakeBuff(EnumBuffType::BUFF2, {1})};
    const BuffSettings partial(two);
    // Starts out non-null, so the nullptr below proves that a failed lookup clears the pointer
    // instead of leaving it alone.
    const Buff* found = &speed;
    EXPECT_FALSE(partial.TryGet(EnumBuffType::BUFF1, found));
    EXPECT_EQ(found, nullptr);
}

TEST(BuffSettingsErrors, TwoBuffsOfOneTypeAreADuplicate) {
    ConfGameBuffs conf;
    // The two BUFF2 entries are neither adjacent nor equal in price; the type alone makes them
    // duplicates.
    conf.buffs = {test::MakeBuff(EnumBuffType::BUFF2, {10}),
                  test::MakeBuff(EnumBuffType::BUFF1, {10}),
                  test::MakeBuff(EnumBuffType::BUFF2, {20})};
    try {
        const BuffSettings settings(conf);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "The config contains a duplicate buff.");
    }
}

TEST_F(BuffTest, LevelInfoReadsEntryLevelMinusOneWithinTheTable) {
    const Buff& speed = Get(EnumBuffType::BUFF1);
    struct Case {
        int64_t level;
        uint32_t price;
    };
    // Level n reads entry n - 1, held inside the table: level 2 reads entry 1 (250), level 0 is
    // raised to entry 0 (100), and level 1000 falls back to the last entry (500).
    for (const Case& c :
         {Case{0, 100}, Case{1, 100}, Case{2, 250}, Case{3, 500}, Case{4, 500}, Case{1000, 500}}) {
        EXPECT_EQ(speed.GetLevelInfo(c.level, owned).price, c.price) << "level " << c.level;
    }
    // Two raises bring the owned level to 2, so that -1 gives 250. Had -1 merely been held to the
    // table like level 0, the price would be 100.
    owned.UpgradeLevel(EnumBuffType::BUFF1);
    owned.UpgradeLevel(EnumBuffType::BUFF1);
    EXPECT_EQ(speed.GetLevelInfo(-1, owned).price, 250U);  // the current level, 2
}

TEST_F(BuffTest, ABuffWithoutLevelsCanNeverGoUp) {
    const Buff& empty = Get(EnumBuffType::BUFF3);
    EXPECT_EQ(empty.MaxLevel(), 0U);
    EXPECT_FALSE(empty.CanUpgrade(owned));
    // An empty table has no first or last entry to fall back to, so even level 1 throws.
    EXPECT_THROW(empty.GetLevelInfo(1, owned), std::out_of_range);
}

TEST_F(BuffTest, UpgradingAppendsLevelOneThenStopsAtTheLastConfiguredLevel) {
    EXPECT_EQ(owned.GetLevel(EnumBuffType::BUFF1), 0U);
    owned.UpgradeLevel(EnumBuffType::BUFF1);
    ASSERT_EQ(owned.List().size(), 1U);
    EXPECT_EQ(owned.List()[0].type, EnumBuffType::BUFF1);
    EXPECT_EQ(owned.List()[0].level, 1U);
    // From level 1, two of these five calls reach the top of 3 and the other three change nothing.
    // The single entry is raised in place, so the list does not grow.
    for (int i = 0; i < 5; ++i) {
        owned.UpgradeLevel(EnumBuffType::BUFF1);
    }
    EXPECT_EQ(owned.GetLevel(EnumBuffType::BUFF1), 3U);
    EXPECT_EQ(owned.List().size(), 1U);
    EXPECT_FALSE(Get(EnumBuffType::BUFF1).CanUpgrade(owned));
    EXPECT_EQ(owned.GetLevel(EnumBuffType::BUFF2), 0U);
}

TEST(BuffsWithoutCatalogue, AnEntryOfAnUnconfiguredTypeIsNotRaisedButAnotherIsAppended) {
    Buffs owned;  // no buff is configured
    owned.UpgradeLevel(EnumBuffType::BUFF2);
    // With no top level known for the type, the existing entry stays at 1 and a second one is
    // added. GetLevel still answers 1, not the sum of both.
    owned.UpgradeLevel(EnumBuffType::BUFF2);
    ASSERT_EQ(owned.List().size(), 2U);
    EXPECT_EQ(owned.List()[0].level, 1U);
    EXPECT_EQ(owned.List()[1].level, 1U);
    EXPECT_EQ(owned.GetLevel(EnumBuffType::BUFF2), 1U);
}

TEST_F(BuffTest, LoadTakesTheSavedLevelsAndRefusesWhatNoBuffCanHave) {
    DataGame data;
    DataBuff speed;
    speed.type = EnumBuffType::BUFF1;
    speed.level = 9;  // above the top of 3
    DataBuff unknown;
    unknown.type = static_cast<EnumBuffType>(7);
    unknown.level = 1;
    DataBuff coins;
    coins.type = EnumBuffType::BUFF2;
    coins.level = 1;
    data.buffs.buffs = {speed, unknown, coins};
    owned.Load(data);
    // Both the level of 9 and the unknown type count as refused, but with different results: the
    // level is lowered to 3 and its entry kept, while the unknown entry is dropped. Three saved
    // entries thus leave two.
    EXPECT_EQ(owned.TakeRefusedValues(), 2);
    ASSERT_EQ(owned.List().size(), 2U);
    EXPECT_EQ(owned.GetLevel(EnumBuffType::BUFF1), 3U);
    EXPECT_EQ(owned.GetLevel(EnumBuffType::BUFF2), 1U);

    DataGame saved;
    owned.Save(saved);
    EXPECT_EQ(saved.buffs.buffs, owned.List());
}

const std::filesystem::path kBundle =
    std::filesystem::path(VARNOLT_BINARY_DIR) / "resources/ext_config/configs/packed_bundle.bytes";

TEST(ShippedBuffs, ThreeBuffsWhosePricesRise) {
    // Has to come before the load, which would otherwise fail on a build that packs no bundle.
    if (!VARNOLT_HAS_PACKED_BUNDLE) {
        GTEST_SKIP() << "built without the tools, so no bundle is packed";
    }
    Configs configs;
    ASSERT_TRUE(ConfigsExtensions::LoadFile(configs, kBundle));
    const BuffSettings settings(configs.Get<ConfGameBuffs>("@game_buffs"));
    ASSERT_EQ(settings.LoadedBuffs().size(), 3U);
    for (EnumBuffType type : {EnumBuffType::BUFF1, EnumBuffType::BUFF2, EnumBuffType::BUFF3}) {
        const Buff* buff = nullptr;
        ASSERT_TRUE(settings.TryGet(type, buff)) << BuffTypeName(type);
        EXPECT_FALSE(buff->Title.empty());
        ASSERT_GE(buff->MaxLevel(), 1U);
        // Starting from 0 also demands that the first price is above zero; each later one must be
        // strictly higher than the one before.
        uint32_t previous = 0;
        for (uint32_t level = 1; level <= buff->MaxLevel(); ++level) {
            // The level is passed explicitly, so an empty set of owned levels is enough to read a
            // price.
            Buffs none;
            const uint32_t price = buff->GetLevelInfo(level, none).price;
            EXPECT_GT(price, previous) << BuffTypeName(type) << " level " << level;
            previous = price;
        }
    }
}

}  // namespace
}  // namespace game
