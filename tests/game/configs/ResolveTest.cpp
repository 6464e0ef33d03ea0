// Lookups and lazy decoding: records decode on first use, are kept, and the lookups find them
// by numeric and string id with the documented failures.

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/configs/BundleWriter.h"
#include "game/configs/Configs.h"
#include "game/util/Error.h"
#include "tests/game/configs/BundleBytes.h"

namespace {

using configs_test::Bundle;
using configs_test::Bytes;
using configs_test::StreamOf;
using game::BundleWriter;
using game::ConfBase;
using game::ConfConsumable;
using game::ConfEntry;
using game::ConfGameBuffs;
using game::ConfGameLevels;
using game::Configs;
using game::ConfInventoryItem;
using game::ConfSkin;

using configs_test::ErrorOf;

// Packs five records with ids 10 to 14, so the entry at table index i has id 10 + i, and the tests
// use both numbers. Entries 12 and 13 share the base ConfInventoryItem, which lets a test ask for
// a base class, and 14 is a plain ConfBase with no string id.
class ConfigsResolve : public ::testing::Test {
protected:
    void SetUp() override {
        BundleWriter writer;
        ConfGameLevels levels;
        levels.id = 10;
        levels.strid = "@game_levels";
        levels.original = {3, 4, 5};
        writer.AddRecord(levels);
        ConfGameBuffs buffs;
        buffs.id = 11;
        buffs.strid = "@game_buffs";
        writer.AddRecord(buffs);
        ConfConsumable coin;
        coin.id = 12;
        coin.strid = "@items/coin";
        coin.type = game::EnumConsumable::KEY;
        writer.AddRecord(coin);
        ConfSkin skin;
        skin.id = 13;
        skin.strid = "@items/skin";
        skin.path = "Skins/A";
        writer.AddRecord(skin);
        ConfBase plain;
        plain.id = 14;
        writer.AddRecord(plain);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an
        // empty table.
        ASSERT_TRUE(configs.Load(StreamOf(writer.Build(3))));
    }

    Configs configs;
};

TEST_F(ConfigsResolve, LoadDecodesNothingAndFirstUseDecodesOnce) {
    EXPECT_EQ(configs.Count(), 5);
    EXPECT_EQ(configs.Resolved(), 0);
    // Indexing hands out the entry itself and does not decode it, so this loop can look at the
    // table without disturbing the Resolved count.
    for (int i = 0; i < configs.Count(); ++i) {
        EXPECT_EQ(configs[i]._conf, nullptr);
    }
    ConfGameLevels& first = configs.Get<ConfGameLevels>("@game_levels");
    EXPECT_EQ(first.original, (std::vector<uint32_t>{3, 4, 5}));
    EXPECT_EQ(configs.Resolved(), 1);
    EXPECT_EQ(configs.FindEntry(10)->status, ConfEntry::ST_RESOLVED);
    EXPECT_EQ(configs[1]._conf, nullptr);  // the others stay undecoded

    // The first lookup went by string id and this one goes by number; equal addresses show that
    // both end at the one held record.
    ConfGameLevels& again = configs.Get<ConfGameLevels>(10);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(configs.Resolved(), 1);
}

TEST_F(ConfigsResolve, ReleaseDecodesAgainAndKeepsTheOldRecordAlive) {
    ConfGameLevels& first = configs.Get<ConfGameLevels>(10);
    // Release drops the held record at once: the count falls from 1 to 0 and the next Get decodes
    // the stored bytes into a new object.
    configs.Release(first);
    EXPECT_EQ(configs.Resolved(), 0);
    EXPECT_EQ(configs.FindEntry(10)->status, ConfEntry::ST_UNRESOLVED);
    ConfGameLevels& second = configs.Get<ConfGameLevels>(10);
    // Comparing addresses means something only while the first record is still alive; freed memory
    // could be handed out again at the same address.
    EXPECT_NE(&second, &first);
    EXPECT_EQ(configs.Resolved(), 1);
    // A reference handed out before the release still reads (ASan would flag a freed record).
    EXPECT_EQ(first.original.size(), 3u);

    // The two-step release: a marked entry keeps its record until the purge. The Get in between
    // returns that same record and does not cancel the mark, since the purge still brings the
    // count to 0.
    configs.MarkReleased(second);
    EXPECT_EQ(configs.FindEntry(10)->status, ConfEntry::ST_MARK_RELEASED);
    EXPECT_EQ(&configs.Get<ConfGameLevels>(10), &second);  // still held until the purge
    configs.PurgeMarkedToRelease();
    EXPECT_EQ(configs.Resolved(), 0);
    EXPECT_NE(&configs.Get<ConfGameLevels>(10), &second);
}

TEST_F(ConfigsResolve, FindAndGetByNumericAndStringId) {
    EXPECT_EQ(configs.Find<ConfSkin>("@items/skin")->path, "Skins/A");
    EXPECT_EQ(configs.Find<ConfConsumable>(12)->type, game::EnumConsumable::KEY);
    // A lookup may name a base class: the entry is a ConfConsumable, asked for here as
    // ConfInventoryItem.
    EXPECT_EQ(configs.FindByStrID<ConfInventoryItem>("@items/coin")->id, 12u);
    EXPECT_EQ(configs.Find<ConfBase>(14)->strid, "");

    // Find answers a wrong class and an absent id alike, with nullptr, while Get raises and quotes
    // the id as it was asked for.
    EXPECT_EQ(configs.Find<ConfGameBuffs>(10), nullptr);  // a ConfGameLevels entry
    EXPECT_EQ(configs.Find<ConfGameBuffs>(99), nullptr);
    EXPECT_EQ(configs.Find<ConfGameBuffs>("@nothing"), nullptr);
    EXPECT_EQ(ErrorOf([&] { configs.Get<ConfGameBuffs>(10); }), "Invalid config: 10");
    // The id is above the signed 32-bit maximum of 2147483647, so the text also shows that ids are
    // printed unsigned; as a signed number it would read -294967296.
    EXPECT_EQ(ErrorOf([&] { configs.Get<ConfGameBuffs>(4000000000u); }),
              "Invalid config: 4000000000");
    EXPECT_EQ(ErrorOf([&] { configs.Get<ConfSkin>("@items/coin"); }),
              "Invalid config: @items/coin");

    // ValidID gives the numeric id stored in the entry, here 11, and not a hash of the text.
    EXPECT_EQ(configs.ValidID("@game_buffs"), 11u);
    EXPECT_EQ(ErrorOf([&] { configs.ValidID("@x"); }), "Invalid config: @x");
    EXPECT_EQ(configs.StrID(13), "@items/skin");
}

TEST_F(ConfigsResolve, TypeQueriesNeedNoDecoding) {
    EXPECT_EQ(configs.TypeOf(12), &ConfConsumable::kType);
    EXPECT_EQ(configs.TypeOf(99), nullptr);
    EXPECT_TRUE(configs.EntryExists(12));
    EXPECT_FALSE(configs.EntryExists(99));
    // The flag asks for an exact class match. Entry 12 is a ConfConsumable, so as a
    // ConfInventoryItem it passes with false and fails with true.
    EXPECT_TRUE(configs.EntryExists<ConfInventoryItem>(12, false));
    EXPECT_FALSE(configs.EntryExists<ConfInventoryItem>(12, true));
    EXPECT_TRUE(configs.EntryExists<ConfConsumable>(12, true));
    EXPECT_FALSE(configs.EntryExists<ConfSkin>(12, false));
    // A count still at 0 shows that the class was read from the table, without touching the record
    // bytes.
    EXPECT_EQ(configs.Resolved(), 0);
}

TEST_F(ConfigsResolve, ForeachVisitsDerivedClassesInTableOrderAndCanStop) {
    std::vector<uint32_t> seen;
    // A callback that returns nothing visits the whole table; entries of other classes are passed
    // over without being decoded.
    configs.Foreach<ConfInventoryItem>([&](ConfInventoryItem& item) { seen.push_back(item.id); });
    EXPECT_EQ(seen, (std::vector<uint32_t>{12, 13}));
    EXPECT_EQ(configs.Resolved(), 2);  // only what the walk asked for

    seen.clear();
    // A callback that returns bool stops the walk with false, after the current record has been
    // handled: 11 is seen, 12 is not.
    configs.Foreach<ConfBase>([&](ConfBase& c) {
        seen.push_back(c.id);
        return c.id != 11;
    });
    EXPECT_EQ(seen, (std::vector<uint32_t>{10, 11}));

    int entries = 0;
    configs.Foreach([&](ConfEntry&) { ++entries; });
    EXPECT_EQ(entries, 5);

    // A record without a string id still takes a place in the list, as an empty string, so
    // positions match table indices. The typed walks had decoded four records (12 and 13, then 10
    // and 11); by now the fifth is decoded too.
    EXPECT_EQ(configs.GetList(), (std::vector<std::string>{"@game_levels", "@game_buffs",
                                                           "@items/coin", "@items/skin", ""}));
    EXPECT_EQ(configs.Resolved(), 5);
}

TEST_F(ConfigsResolve, AddAndReplace) {
    ConfEntry extra;
    extra.id = 20;
    // Add reports how it went: 0 when the entry went in, 1 when the numeric id is taken, 2 when
    // the string id's hash is taken. The third argument is that hash.
    EXPECT_EQ(configs.Add(20, std::move(extra), 0), 0);
    EXPECT_EQ(configs.Add(20, ConfEntry{}, 0), 1);
    // Id 21 is free, but the hash belongs to entry 12, so the entry is refused. Both refusals
    // leave the table as it was: 5 entries plus id 20 make 6.
    EXPECT_EQ(configs.Add(21, ConfEntry{}, game::Hash::CRC32("@items/coin")), 2);
    EXPECT_EQ(configs.Count(), 6);

    // The replacement takes the slot of id 12: the string id still leads there.
    ConfEntry replacement = std::move(configs[3]);  // the skin's descriptor
    EXPECT_TRUE(configs.Replace(12, std::move(replacement)));
    // The entry found under the coin's string id now decodes the skin's bytes, so the asked class
    // has to be ConfSkin.
    EXPECT_EQ(configs.Find<ConfSkin>("@items/coin")->path, "Skins/A");
    EXPECT_FALSE(configs.Replace(99, ConfEntry{}));
}

TEST(ConfigsIds, IdHashesTheIdWithoutItsFirstCharacterAndSuffix) {
    // What gets hashed for "@game_levels": the first character is dropped and ".conf.js" is put at
    // the end.
    const std::string text = "game_levels.conf.js";
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    // The mask keeps 28 bits, so a hashed id is at most 268435455. Generated ids start at
    // 536870912, so the two ranges cannot meet.
    EXPECT_EQ(Configs::ID("@game_levels"), crc & 0x0FFFFFFFu);
    EXPECT_LT(Configs::ID("@game_levels"), Configs::MIN_GEN_ID);

    // The hashed text may have 256 characters: 248 after the first plus 8 for the suffix just fit,
    // and one more raises.
    EXPECT_NO_THROW(Configs::ID("@" + std::string(248, 'a')));
    EXPECT_THROW(Configs::ID("@" + std::string(249, 'a')), std::out_of_range);
    // An empty id has no first character to drop and raises the same exception.
    EXPECT_THROW(Configs::ID(""), std::out_of_range);
    // Characters, not bytes, are counted: 249 two-byte characters fit.
    std::string wide;
    for (int i = 0; i < 249; ++i) {
        wide += "\xC3\xA9";
    }
    // The first of the 249 characters is dropped and the other 248 are hashed as one '?' apiece,
    // though they take two bytes in the string.
    EXPECT_EQ(Configs::ID(wide), Configs::ID("@" + std::string(248, '?')));
}

TEST(ConfigsIds, GenIdCountsUpFromMinGenId) {
    // The counter is static and shared by the whole process, so it is set first; otherwise the
    // result would depend on which tests ran before. The first call returns the start value
    // itself.
    Configs::last_gen_id = Configs::MIN_GEN_ID;
    EXPECT_EQ(Configs::GenId(), 536870912u);
    EXPECT_EQ(Configs::GenId(), 536870913u);
}

TEST(ConfigsIds, CheckRaisesOnlyUnderStrictVerification) {
    Configs configs;
    // Strict verification is on by default. With it off, a failed check comes back as false, so
    // the caller has to look at the result.
    EXPECT_TRUE(configs.Check(true, "never"));
    EXPECT_EQ(ErrorOf([&] { configs.Check(false, "broken data"); }), "broken data");
    configs.strict_loading_verification = false;
    EXPECT_FALSE(configs.Check(false, "broken data"));
}

// One entry of class class_id whose stored bytes are data, in the given format.
std::vector<uint8_t> SingleEntry(uint32_t format, uint32_t class_id, std::vector<uint8_t> data,
                                 std::optional<int32_t> size = std::nullopt, uint32_t offset = 0) {
    // size and offset go into the descriptor alone and the data is written unchanged, so a case
    // can make the table disagree with the bytes.
    Bytes table;
    table.Array(1).Descriptor(format, 12, 0, class_id, offset,
                              size.value_or(static_cast<int32_t>(data.size())));
    return Bundle(table.out, data);
}

std::string ResolveError(const std::vector<uint8_t>& bundle) {
    Configs configs;
    // Load stands outside ErrorOf: a bad entry must load quietly and raise on first use. An
    // exception from Load would escape and fail the test.
    configs.Load(StreamOf(bundle));
    return ErrorOf([&] { configs.At(0); });
}

TEST(ConfigsResolveErrors, EveryBadEntryRaisesItsText) {
    // A well-formed record of a class that is not a ConfBase: its bytes decode, and the cast
    // afterwards is what fails.
    const std::vector<uint8_t> vec3 = BundleWriter::EncodeRecord(game::ConfVec3{});
    struct Case {
        const char* name;
        std::vector<uint8_t> bundle;
        std::string error;
    };
    // In MessagePack 0xC0 is nil, 0x91 and 0x92 open arrays of one and two items, 0x90 is an empty
    // array, and 0xCE announces four number bytes, of which one follows. The last three cases have
    // one data byte but claim two bytes, an offset far beyond it, or a negative size.
    const std::vector<Case> cases = {
        {"bytes not a container", SingleEntry(0, ConfBase::kClassId, {0xC0}),
         "Bad config read 12 TYPE_DONT_MATCH"},
        {"container short of fields", SingleEntry(0, ConfBase::kClassId, {0x91, 0x01}),
         "Bad config read 12 DATA_MISSING"},
        {"truncated MessagePack", SingleEntry(0, ConfBase::kClassId, {0x92, 0xCE, 0x01}),
         "Bad config read 12 GENERIC"},
        {"LZ4 reference holds no bytes", SingleEntry(3, ConfBase::kClassId, {0x00}),
         "Bad config read 12 FAIL_READ"},
        {"not a ConfBase", SingleEntry(0, game::ConfVec3::kClassId, vec3), "Bad config cast 12"},
        {"no record class", SingleEntry(0, 12345, {0x90}), "Check failed"},
        {"entry past the end", SingleEntry(0, ConfBase::kClassId, {0x90}, 2),
         "Entry outside the bundle: 12"},
        {"entry far past the end", SingleEntry(0, ConfBase::kClassId, {0x90}, 1, 0x7FFFFFF0u),
         "Entry outside the bundle: 12"},
        {"negative size", SingleEntry(0, ConfBase::kClassId, {0x90}, INT32_MIN),
         "Entry outside the bundle: 12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveError(c.bundle), c.error) << c.name;
    }
}

TEST(ConfigsResolveErrors, WithoutStrictVerificationABadRecordIsNoneAndNotCounted) {
    Configs configs;
    configs.Load(StreamOf(SingleEntry(0, ConfBase::kClassId, {0xC0})));
    // Switched off after loading and before the first use, as the setting matters when the record
    // is decoded. The entry stays ST_UNRESOLVED and keeps no sign of the failed try.
    configs.strict_loading_verification = false;
    EXPECT_EQ(configs.At(0), nullptr);
    EXPECT_EQ(configs.Find<ConfBase>(12), nullptr);
    EXPECT_EQ(configs.Resolved(), 0);
    EXPECT_EQ(configs[0].status, ConfEntry::ST_UNRESOLVED);
}

TEST(ConfigsResolveErrors, TheEntryIdReplacesTheIdInTheRecordBytes) {
    ConfBase record;
    // The bytes say 999 and the descriptor says 12. The entry's id wins, so a record carries the
    // id it is looked up by; the string id is kept from the bytes.
    record.id = 999;
    record.strid = "@inner";
    Configs configs;
    configs.Load(StreamOf(SingleEntry(0, ConfBase::kClassId, BundleWriter::EncodeRecord(record))));
    EXPECT_EQ(configs.At(0)->id, 12u);
    EXPECT_EQ(configs.At(0)->strid, "@inner");
}

}  // namespace
