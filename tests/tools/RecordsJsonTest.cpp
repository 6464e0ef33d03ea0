// Records <-> JSON: field names, enum member names, polymorphic records by class, and errors
// that name the record and the field.

#include <gtest/gtest.h>

#include <string>

#include "game/autogen/RecordsJson.h"

namespace {

using namespace game;
using nlohmann::json;

// Checks the conversion between record structs and JSON in both directions. The good cases fill a
// record, turn it into JSON, look at the text or keys, and read it back into a second record that
// must equal the first. ToJson and FromJson work on a record whose type is known at compile time,
// whereas RecordToJson adds a "class" key and RecordFromJson creates the object from that key or
// from a class id. The bad cases turn the thrown error into a string and compare its whole text.
std::string FromJsonError(const json& j, uint32_t class_id) {
    try {
        RecordFromJson(class_id, j);
    } catch (const RecordJsonError& e) {
        return e.what();
    }
    // Matches none of the expected messages, so input that is wrongly accepted shows up as a plain
    // text mismatch.
    return "<no error>";
}

TEST(RecordsJson, FieldsByNameEnumsByMemberName) {
    ConfGameLevels levels;
    levels.id = 9;
    levels.strid = "@game_levels";
    levels.original = {3, 4};
    levels.originalPattern.sequence = {EnumLevelType::COMMON, EnumLevelType::BOSS};
    ConfLevelData data;
    data.levelID = 12;
    data.levelType = EnumLevelType::BOSS;
    levels.levels.push_back(data);

    const json j = ToJson(levels);
    // Key order doesn't matter in this comparison. The empty "customPatterns" shows that a field
    // left at its default is still written, and there is no "class" key because ToJson doesn't add
    // one.
    EXPECT_EQ(j, json::parse(R"({
        "id": 9, "strid": "@game_levels", "original": [3, 4],
        "originalPattern": {"sequence": ["COMMON", "BOSS"]}, "customPatterns": [],
        "levels": [{"levelID": 12, "levelType": "BOSS"}]})"));

    ConfGameLevels back;
    FromJson(j, back);
    EXPECT_EQ(back, levels);
}

TEST(RecordsJson, FloatsTakeTheirShortestFormAndRoundTrip) {
    ConfBuffLevel level;
    level.value = 0.1F;
    const json j = ToJson(level);
    // Simply widening 0.1F to double would print 0.10000000149011612. The writer has to choose the
    // shortest decimal that reads back as the same float.
    EXPECT_EQ(j["value"].dump(), "0.1");
    ConfBuffLevel back;
    FromJson(j, back);
    EXPECT_EQ(back.value, 0.1F);
}

TEST(RecordsJson, PolymorphicRecordsKeepTheirClass) {
    ConfBaseShop shop;
    shop.shopType = EnumShopType::SKIN;
    // The list holds base class pointers, with one plain item and one derived item, so the reader
    // can't tell from the field's type which class to create.
    shop.confItems.push_back(std::make_unique<ConfBaseShopItem>());
    auto skin = std::make_unique<ConfSkinShopItem>();
    skin->price = 500;
    skin->grade = EnumGrade::LEGENDARY;
    shop.confItems.push_back(std::move(skin));

    const json j = RecordToJson(shop);
    EXPECT_EQ(j["class"], "ConfBaseShop");
    EXPECT_EQ(j["confItems"][0]["class"], "ConfBaseShopItem");
    EXPECT_EQ(j["confItems"][1]["class"], "ConfSkinShopItem");

    const auto back = RecordFromJson(j);
    const auto* typed = dynamic_cast<const ConfBaseShop*>(back.get());
    // Has to stop the test here, because typed is dereferenced next.
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(*typed, shop);
    // Checks the restored object's real type, since an item rebuilt as its base class would lose
    // the price and grade.
    EXPECT_NE(dynamic_cast<const ConfSkinShopItem*>(typed->confItems[1].get()), nullptr);
}

TEST(RecordsJson, LeftOutFieldsKeepDefaultsAndUnnamedEnumValuesAreNumbers) {
    // The JSON has no "class" key, so the class id argument decides what is created. Only path is
    // set; the two enums checked below must come from the struct's defaults.
    const auto item = RecordFromJson(ConfSkin::kClassId, json::parse(R"({"path": "Skins/A"})"));
    const auto& skin = dynamic_cast<const ConfSkin&>(*item);
    EXPECT_EQ(skin.path, "Skins/A");
    EXPECT_EQ(skin.itemType, EnumItemType::Type2);
    EXPECT_EQ(skin.slotType, EnumSlotType::Slot2);

    ConfLevelData odd;
    // No member of the enum has the value 17, so there is no name to write. The number is kept in
    // both directions, so an unknown value isn't lost.
    odd.levelType = static_cast<EnumLevelType>(17);
    const json j = ToJson(odd);
    EXPECT_EQ(j["levelType"], 17);
    ConfLevelData back;
    FromJson(j, back);
    EXPECT_EQ(back.levelType, odd.levelType);
}

TEST(RecordsJson, SaveRecordsToo) {
    DataGame game;
    game.extId = "abc";
    game.progress.sequence = {1, 2};
    game.buffs.buffs.push_back(DataBuff{});
    const json j = RecordToJson(game);
    EXPECT_EQ(j["class"], "DataGame");
    // Here the class id is passed and the JSON names its class too. That is accepted because they
    // agree; the ConfBase case below that names ConfSkin is refused.
    const auto back = RecordFromJson(DataGame::kClassId, j);
    EXPECT_EQ(dynamic_cast<const DataGame&>(*back), game);
}

TEST(RecordsJson, ErrorsNameTheRecordAndTheField) {
    struct Case {
        uint32_t class_id;
        const char* json;
        std::string error;
    };
    // Paths count elements from 0, so levels[1] is the second level. 4294967296 is 2^32, one more
    // than the largest unsigned 32-bit value, and must be refused instead of wrapping to 0.
    const Case cases[] = {
        {ConfGameLevels::kClassId, R"({"levels": [{}, {"levelType": "HARD"}]})",
         "ConfGameLevels.levels[1].levelType: \"HARD\" is not a member of EnumLevelType "
         "(TUTORIAL, COMMON, REWARD, BOSS, PVP)"},
        {ConfGameLevels::kClassId, R"({"original": [1, -2]})",
         "ConfGameLevels.original[1]: expected an unsigned 32-bit integer, got number -2"},
        {ConfGameLevels::kClassId, R"({"origin": []})",
         "ConfGameLevels: unknown field \"origin\" of ConfGameLevels"},
        {ConfGameLevels::kClassId, R"({"originalPattern": {"sequence": "BOSS"}})",
         "ConfGameLevels.originalPattern.sequence: expected an array, got string \"BOSS\""},
        {ConfBase::kClassId, R"({"id": 4294967296})",
         "ConfBase.id: expected an unsigned 32-bit integer, got number 4294967296"},
        {ConfBase::kClassId, R"({"strid": 5})", "ConfBase.strid: expected a string, got number 5"},
        {ConfBase::kClassId, R"({"class": "ConfSkin"})",
         "ConfBase: class \"ConfSkin\" where ConfBase is expected"},
        {ConfBase::kClassId, R"([1])", "ConfBase: expected an object of ConfBase, got array [1]"},
        {ConfBaseMarket::kClassId, R"({"needPurchaseConfirmation": 1})",
         "ConfBaseMarket.needPurchaseConfirmation: expected true or false, got number 1"},
        {ConfBaseShop::kClassId, R"({"confItems": [{"price": 1}]})",
         "ConfBaseShop.confItems[0]: a ConfBaseShopItem names its class under \"class\""},
        {ConfBaseShop::kClassId, R"({"confItems": [{"class": "ConfSkin"}]})",
         "ConfBaseShop.confItems[0]: ConfSkin is not a ConfBaseShopItem"},
        {ConfBaseShop::kClassId, R"({"confItems": [{"class": "ConfSkinShopItem", "price": "x"}]})",
         "ConfBaseShop.confItems[0].price: expected an unsigned 32-bit integer, got string \"x\""},
        {ConfBuffLevel::kClassId, R"({"value": "fast"})",
         "ConfBuffLevel.value: expected a number, got string \"fast\""},
        {12345, R"({})", "No record class has id 12345"},
    };
    for (const Case& c : cases) {
        // The whole message is compared, so a change of wording in the converter has to be
        // repeated in this table.
        EXPECT_EQ(FromJsonError(json::parse(c.json), c.class_id), c.error) << c.json;
    }
}

TEST(RecordsJson, RecordTypesByNameAndId) {
    // Compares addresses: the lookup must return the class's own kType object, not a copy. An
    // unknown name gives nullptr, unlike RecordFromJson, which throws for an unknown class id.
    EXPECT_EQ(FindRecordType("ConfSkin"), &ConfSkin::kType);
    EXPECT_EQ(FindRecordType(DataPlayer::kClassId), &DataPlayer::kType);
    EXPECT_EQ(FindRecordType("Nothing"), nullptr);
}

}  // namespace
