/*
 * Checks the configuration records: their defaults, the numbers behind their enums, their exact
 * MessagePack bytes and their round trips. Write and Read handle a record as an array of its
 * fields, while WritePolymorphic puts the class id in front of them. Reading creates polymorphic
 * members through AutogenBundle::createById, so those tests also depend on the bundle knowing the
 * class. Layout tests compare hex text; round trips compare records with operator== or write them
 * a second time.
 */
#include <gtest/gtest.h>

#include "game/autogen/ConfRecords.h"
#include "tests/game/autogen/RecordIo.h"

namespace {

using namespace autogentest;
using namespace game;
using metagen::MetaIoError;

TEST(ConfRecords, NewAndResetRecordsHoldTheirListedDefaults) {
    ConfInventoryItem item;
    ConfConsumable consumable;
    ConfSkin skin;
    ConfLevelData level;
    ConfBuffPresenter presenter;
    ConfLevelRewardItem reward;
    // The first pass checks freshly constructed records, then spoils their fields and resets them.
    // The second pass runs the same checks on the reset records, so construction and reset()
    // cannot drift apart.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "constructed" : "reset");
        EXPECT_EQ(item.itemType, EnumItemType::Type2);
        EXPECT_EQ(item.slotType, EnumSlotType::Slot2);
        EXPECT_EQ(consumable.itemType, EnumItemType::Type2);
        EXPECT_EQ(consumable.slotType, EnumSlotType::Slot2);
        EXPECT_EQ(consumable.type, EnumConsumable::COIN);
        EXPECT_EQ(skin.itemType, EnumItemType::Type2);
        EXPECT_EQ(skin.slotType, EnumSlotType::Slot2);
        EXPECT_EQ(level.levelType, EnumLevelType::COMMON);
        EXPECT_EQ(presenter.title, "buff");
        // The polymorphic member is never null by default: it starts as a plain ConfBaseShopItem,
        // and reset() has to leave it in that state too.
        ASSERT_NE(reward.item, nullptr);
        EXPECT_EQ(reward.item->CLASS_ID(), ConfBaseShopItem::kClassId);
        EXPECT_EQ(reward.item->grade, EnumGrade::COMMON);
        EXPECT_EQ(reward.itemType, EnumShopType::NONE);

        item.itemType = EnumItemType::CONSUMABLE;
        item.slotType = EnumSlotType::NONE;
        consumable.type = EnumConsumable::KEY;
        consumable.itemType = EnumItemType::Type3;
        skin.slotType = EnumSlotType::Slot3;
        skin.path = "p";
        level.levelType = EnumLevelType::BOSS;
        presenter.title = "";
        reward.item->price = 9;
        reward.itemType = EnumShopType::SKIN;
        item.reset();
        consumable.reset();
        skin.reset();
        level.reset();
        presenter.reset();
        reward.reset();
    }
    // The price was set to 9 in both passes, so a 0 here shows that reset() reached the nested
    // item and not only the reward's own fields.
    EXPECT_EQ(reward.item->price, 0u);
}

TEST(ConfRecords, EnumsTravelAsTheirListedNumbers) {
    // Enums are stored as these integers, so inserting or reordering enumerators would change the
    // meaning of data already written.
    const std::pair<int32_t, int32_t> numbers[] = {
        {static_cast<int32_t>(EnumLevelType::TUTORIAL), 0},
        {static_cast<int32_t>(EnumLevelType::COMMON), 1},
        {static_cast<int32_t>(EnumLevelType::REWARD), 2},
        {static_cast<int32_t>(EnumLevelType::BOSS), 3},
        {static_cast<int32_t>(EnumLevelType::PVP), 4},
        {static_cast<int32_t>(EnumBuffType::BUFF3), 2},
        {static_cast<int32_t>(EnumItemType::Type3), 2},
        {static_cast<int32_t>(EnumSlotType::Slot3), 2},
        {static_cast<int32_t>(EnumShopType::SKIN), 1},
        {static_cast<int32_t>(EnumShopType::CONSUMABLE), 2},
        {static_cast<int32_t>(EnumShopType::ANIMATION), 3},
        {static_cast<int32_t>(EnumGrade::LEGENDARY), 1},
        {static_cast<int32_t>(EnumConsumable::KEY), 1},
        {static_cast<int32_t>(EnumAndroidStore::AMAZON), 1},
    };
    for (const auto& [actual, listed] : numbers) {
        EXPECT_EQ(actual, listed);
    }
}

TEST(ConfRecords, GameLevelsHaveTheDocumentedLayout) {
    ConfGameLevels levels;
    levels.id = 12;
    levels.strid = "@game_levels";
    levels.original = {1, 200};
    levels.originalPattern.sequence = {EnumLevelType::TUTORIAL, EnumLevelType::BOSS};
    levels.customPatterns.resize(1);
    levels.customPatterns[0].sequence = {EnumLevelType::PVP};
    levels.levels.resize(1);
    levels.levels[0].levelID = 3;
    levels.levels[0].levelType = EnumLevelType::REWARD;
    const Bytes bytes = Write(levels);
    // 96 opens an array of six fields, and AC a string of 12 characters. 200 does not fit the
    // one-byte integer form, which ends at 127, so it becomes CC C8. In customPatterns the three
    // 91s are the list of one pattern, that pattern's single field, and its sequence of one entry.
    EXPECT_EQ(Hex(bytes),
              "96 0C AC 40 67 61 6D 65 5F 6C 65 76 65 6C 73 "  // id, strid
              "92 01 CC C8 "                                   // original
              "91 92 00 03 "                                   // originalPattern
              "91 91 91 04 "                                   // customPatterns
              "91 92 03 02");                                  // levels
    ConfGameLevels back;
    ASSERT_EQ(Read(bytes, back), MetaIoError::NONE);
    EXPECT_EQ(back, levels);
}

TEST(ConfRecords, ASkinShopItemWritesTheBaseFieldsUnderItsOwnClassId) {
    auto skin = std::make_unique<ConfSkinShopItem>();
    skin->price = 200;
    skin->grade = EnumGrade::LEGENDARY;
    // 97 is an array of seven: the class id and then the six fields, base class fields first. The
    // call takes ownership, so skin is null afterwards.
    EXPECT_EQ(Hex(WritePolymorphic(std::move(skin))),
              "97 CE 08 45 42 DE "  // class id 138756830
              "CC C8 92 00 00 "     // price, itemAmount
              "A0 A0 A0 01");       // three paths and the grade
    // Written as a known type, the same class has no id in front, which leaves an array of six.
    ConfSkinShopItem nested;
    EXPECT_EQ(Write(nested).front(), 0x96);
}

TEST(ConfRecords, AShopReadsBackItsItemsWithTheirClassesInOrder) {
    ConfBaseShop shop;
    shop.id = 5;
    shop.shopType = EnumShopType::SKIN;
    shop.confItems.push_back(std::make_unique<ConfBaseShopItem>());
    shop.confItems.push_back(std::make_unique<ConfSkinShopItem>());
    shop.confItems[1]->previewPath = "skins/red";
    const Bytes bytes = Write(shop);
    ConfBaseShop back;
    ASSERT_EQ(Read(bytes, back), MetaIoError::NONE);
    // The size has to be right before the items are indexed, so a wrong one ends the test here.
    ASSERT_EQ(back.confItems.size(), 2u);
    EXPECT_EQ(back.confItems[0]->CLASS_ID(), ConfBaseShopItem::kClassId);
    EXPECT_NE(dynamic_cast<ConfSkinShopItem*>(back.confItems[1].get()), nullptr);
    EXPECT_EQ(back.confItems[1]->previewPath, "skins/red");
    // The two shops hold different item objects, so equality has to compare the records behind the
    // pointers, in order. Changing one path below must then make them unequal.
    EXPECT_EQ(back, shop);
    back.confItems[1]->previewPath = "other";
    EXPECT_FALSE(back == shop);
}

TEST(ConfRecords, ALevelRewardItemKeepsThePolymorphicClassItRead) {
    ConfLevelItemRewards rewards;
    rewards.items.resize(1);
    // Replaces the default ConfBaseShopItem. The reader's new list entry starts with that default
    // too, so it must take its class from the id in the data instead of keeping the object it has.
    rewards.items[0].item = std::make_unique<ConfSkinShopItem>();
    rewards.items[0].itemType = EnumShopType::SKIN;
    rewards.minProgressPerLevel = 0.25f;
    ConfLevelItemRewards back;
    ASSERT_EQ(Read(Write(rewards), back), MetaIoError::NONE);
    EXPECT_EQ(back.items.at(0).item->CLASS_ID(), ConfSkinShopItem::kClassId);
    EXPECT_EQ(back, rewards);
}

TEST(ConfRecords, NestedRewardsSurviveARoundTrip) {
    ConfDailyReward daily;
    daily.strid = "@time_rewards/daily_reward";
    // The first day stays at its defaults and only the second is filled, so content that moved to
    // another day would be noticed.
    daily.days.resize(2);
    daily.days[1].items.uniqueItems.resize(1);
    daily.days[1].items.uniqueItems[0].iconPath = "icons/coin";
    daily.days[1].items.uniqueItems[0].canMultiplie = true;
    daily.days[1].items.uniqueItems[0].item.amount = 50;
    daily.days[1].items.reserveItem.item.protoId = 49554996;
    ConfDailyReward back;
    ASSERT_EQ(Read(Write(daily), back), MetaIoError::NONE);
    EXPECT_EQ(back, daily);
}

TEST(ConfRecords, EveryBundleClassRoundTripsAtItsDefaults) {
    for (const RecordType* type : AutogenBundle::Types()) {
        SCOPED_TRACE(type->name);
        auto record = type->create();
        // The writer consumes the record, so from here on only its bytes are left to compare with.
        const Bytes first = WritePolymorphic(std::move(record));
        metagen::MemoryStream stream(first);
        metagen::MsgPackDataReader reader(stream);
        const auto ctx = metagen::MetaSyncContext::NewForRead(&AutogenBundle::createById, reader);
        std::unique_ptr<metagen::IMetaStruct> back;
        // With no existing object passed in, the reader has to create one from the class id at the
        // front of the data.
        ASSERT_NO_THROW(back = metagen::Meta::SyncGeneric(ctx, nullptr));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->CLASS_ID(), type->class_id);
        // The reader must use up the bytes exactly; a remainder would mean that it and the writer
        // disagree on the fields.
        EXPECT_EQ(stream.Position(), stream.Length());
        // Only the interface type is known here, so writing the record again stands in for
        // comparing its fields.
        EXPECT_EQ(Hex(WritePolymorphic(std::move(back))), Hex(first));
    }
}

}  // namespace
