/*
 * Checks the generated record classes against a table of literal class ids, field counts and base
 * names. One test walks the table, makes a record from each row's type descriptor, compares it
 * with the row and then asks AutogenBundle for the same id. The other tests cover ids that belong
 * to no listed record and the ancestry a descriptor reports. The expected numbers are written out
 * here, so a changed id or field count fails a test instead of passing unnoticed.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/autogen/AutogenBundle.h"
#include "game/autogen/ConfRecords.h"
#include "game/autogen/DataRecords.h"

namespace {

using game::AutogenBundle;
using game::RecordType;

struct Row {
    const RecordType* type;
    const char* name;
    uint32_t class_id;
    // Counts inherited fields too: ConfConsumable lists 5 where its base ConfInventoryItem has 4,
    // and ConfSkinShopItem lists 6, the same as ConfBaseShopItem, because it adds none.
    int32_t fields;
    const char* base;  // "" under BaseMetaStruct or for value types
    // Whether AutogenBundle can make the class from its id. Among the Data classes this holds for
    // DataGame alone; the others are still made through their own kType.
    bool in_bundle;
};

// Class ids, field counts and bases as the record tables list them.
const Row kRows[] = {
    {&game::ConfBase::kType, "ConfBase", 176178415, 2, "", true},
    {&game::ConfVec3::kType, "ConfVec3", 171493995, 3, "", true},
    {&game::ConfGameLevels::kType, "ConfGameLevels", 12114033, 6, "ConfBase", true},
    {&game::ConfLevelsPattern::kType, "ConfLevelsPattern", 78652954, 1, "", true},
    {&game::ConfLevelData::kType, "ConfLevelData", 214285742, 2, "", true},
    {&game::ConfGameBuffs::kType, "ConfGameBuffs", 124255234, 3, "ConfBase", true},
    {&game::ConfBuff::kType, "ConfBuff", 252967149, 3, "", true},
    {&game::ConfBuffProgression::kType, "ConfBuffProgression", 9581002, 3, "ConfBase", true},
    {&game::ConfBuffLevel::kType, "ConfBuffLevel", 79213680, 2, "", true},
    {&game::ConfBuffPresenter::kType, "ConfBuffPresenter", 153598708, 2, "", true},
    {&game::ConfLootSpawn::kType, "ConfLootSpawn", 6530998, 4, "ConfBase", true},
    {&game::ConfLootItem::kType, "ConfLootItem", 117590126, 3, "ConfBase", true},
    {&game::ConfInventoryItem::kType, "ConfInventoryItem", 216550832, 4, "ConfBase", true},
    {&game::ConfConsumable::kType, "ConfConsumable", 71359704, 5, "ConfInventoryItem", true},
    {&game::ConfSkin::kType, "ConfSkin", 139317904, 5, "ConfInventoryItem", true},
    {&game::ConfItemAmount::kType, "ConfItemAmount", 161984117, 2, "", true},
    {&game::ConfShopOffer::kType, "ConfShopOffer", 194390464, 2, "", true},
    {&game::ConfBaseShopItem::kType, "ConfBaseShopItem", 260977717, 6, "ConfShopOffer", true},
    {&game::ConfSkinShopItem::kType, "ConfSkinShopItem", 138756830, 6, "ConfBaseShopItem", true},
    {&game::ConfBaseShop::kType, "ConfBaseShop", 139605103, 4, "ConfBase", true},
    {&game::ConfBaseMarketSection::kType, "ConfBaseMarketSection", 226085093, 2, "", true},
    {&game::ConfBaseMarket::kType, "ConfBaseMarket", 187093502, 4, "ConfBase", true},
    {&game::ConfLevelRewardItem::kType, "ConfLevelRewardItem", 249130611, 4, "", true},
    {&game::ConfLevelItemRewards::kType, "ConfLevelItemRewards", 119711181, 5, "ConfBase", true},
    {&game::ConfOfflineReward::kType, "ConfOfflineReward", 24295800, 4, "ConfBase", true},
    {&game::ConfDailyReward::kType, "ConfDailyReward", 186249772, 3, "ConfBase", true},
    {&game::ConfDailyRewardDay::kType, "ConfDailyRewardDay", 240909120, 1, "", true},
    {&game::ConfDailyRewardItemsCollection::kType, "ConfDailyRewardItemsCollection", 230940122, 2,
     "", true},
    {&game::ConfRewardItem::kType, "ConfRewardItem", 144057046, 3, "", true},
    {&game::DataSave::kType, "DataSave", 96800761, 2, "", false},
    {&game::DataGame::kType, "DataGame", 59245739, 6, "", true},
    {&game::DataPlayer::kType, "DataPlayer", 74407040, 2, "", false},
    {&game::DataInventory::kType, "DataInventory", 79433692, 2, "", false},
    {&game::DataItem::kType, "DataItem", 263721017, 2, "", false},
    {&game::DataProgress::kType, "DataProgress", 50723940, 4, "", false},
    {&game::DataLevelReward::kType, "DataLevelReward", 196863256, 2, "", false},
    {&game::DataTimeRewards::kType, "DataTimeRewards", 75363382, 2, "", false},
    {&game::DataOfflineReward::kType, "DataOfflineReward", 130185985, 1, "", false},
    {&game::DataDailyReward::kType, "DataDailyReward", 21201349, 3, "", false},
    {&game::DataBuffs::kType, "DataBuffs", 177917685, 1, "", false},
    {&game::DataBuff::kType, "DataBuff", 92567364, 2, "", false},
};

TEST(ClassIds, EveryRecordHasItsListedIdFieldCountAndBase) {
    size_t in_bundle = 0;
    for (const Row& row : kRows) {
        // Names the row in failure output; a mismatch of bare numbers would not tell which class
        // it came from.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(std::string(row.type->name), row.name);
        EXPECT_EQ(row.type->class_id, row.class_id);
        // The descriptor's own factory is used here, so this part also works for classes outside
        // the bundle. The lines below dereference the result, hence the ASSERT, which ends the
        // whole test on null.
        const auto record = row.type->create();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->CLASS_ID(), row.class_id);
        EXPECT_EQ(record->getFieldsCount(), row.fields);
        EXPECT_EQ(record->getWritableFieldsCount(), row.fields);
        // A descriptor may have a null base, so the pointer is tested before its name is read.
        EXPECT_EQ(std::string(row.type->base != nullptr ? row.type->base->name : ""), row.base);

        // A class outside the bundle has to give null from both lookups, although its id is a real
        // one.
        EXPECT_EQ(AutogenBundle::id2type(row.class_id), row.in_bundle ? row.type : nullptr);
        const auto made = AutogenBundle::createById(row.class_id);
        if (row.in_bundle) {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->CLASS_ID(), row.class_id);
            ++in_bundle;
        } else {
            EXPECT_EQ(made, nullptr);
        }
    }
    // The 29 Conf rows and DataGame make 30. Comparing the bundle's own size with that count also
    // catches a class that is in the bundle but missing from the table, which the loop cannot see.
    EXPECT_EQ(in_bundle, 30u);
    EXPECT_EQ(AutogenBundle::Types().size(), in_bundle);
}

TEST(ClassIds, UnknownIdsMakeNothing) {
    // The listed ids all lie below 0x10000000, so setting that bit in ConfBase's id gives
    // 444613871, which no row has. The lookup must compare the whole number and not mask it back
    // to ConfBase.
    for (const uint32_t id : {0u, 1u, 0xFFFFFFFFu, 176178415u | 0x10000000u}) {
        EXPECT_EQ(AutogenBundle::createById(id), nullptr);
        EXPECT_EQ(AutogenBundle::id2type(id), nullptr);
    }
    const auto game_record = AutogenBundle::createById(59245739);
    EXPECT_NE(dynamic_cast<game::DataGame*>(game_record.get()), nullptr);
}

// Is<T>() holds for the type itself and its ancestors, not for its descendants. From
// ConfSkinShopItem the chain runs to ConfBaseShopItem and ConfShopOffer and ends there, so
// ConfBase is not part of it.
TEST(ClassIds, RecordTypesKnowTheirAncestry) {
    const RecordType& skin_item = game::ConfSkinShopItem::kType;
    EXPECT_TRUE(skin_item.Is<game::ConfSkinShopItem>());
    EXPECT_TRUE(skin_item.Is<game::ConfBaseShopItem>());
    EXPECT_TRUE(skin_item.Is<game::ConfShopOffer>());
    EXPECT_FALSE(skin_item.Is<game::ConfBase>());
    EXPECT_TRUE(game::ConfConsumable::kType.Is<game::ConfBase>());
    EXPECT_FALSE(game::ConfInventoryItem::kType.Is<game::ConfConsumable>());
    // The C++ inheritance has to agree with the chain of descriptors, so a real object is cast as
    // well.
    const auto made = game::ConfConsumable::kType.create();
    EXPECT_NE(dynamic_cast<game::ConfInventoryItem*>(made.get()), nullptr);
}

}  // namespace
