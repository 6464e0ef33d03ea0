// Loading a bundle: the header and entry table layout, and every failure text of the loader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/configs/BundleWriter.h"
#include "game/configs/Configs.h"
#include "game/configs/ConfigsExtensions.h"
#include "game/meta/MsgPackTypes.h"
#include "game/util/Error.h"
#include "game/util/Log.h"
#include "tests/game/configs/BundleBytes.h"

namespace {

using configs_test::Bundle;
using configs_test::Bytes;
using configs_test::StreamOf;
using game::ConfBase;
using game::ConfEntry;
using game::Configs;

constexpr uint32_t kConfBase = game::ConfBase::kClassId;

// The error text a strict load raises, or "<no error>".
std::string LoadError(const std::vector<uint8_t>& bundle) {
    // A new Configs for each bundle, left at its default strict checking, so a failure raises and
    // no entry of an earlier bundle can cause a duplicate. Only CheckError is turned into text.
    Configs configs;
    try {
        configs.Load(StreamOf(bundle));
    } catch (const game::CheckError& e) {
        return e.what();
    }
    return "<no error>";
}

// The data area stays empty: loading reads the header and the table, and does not need the
// records' bytes to be there.
std::vector<uint8_t> OneTableBundle(const Bytes& table) {
    return Bundle(table.out, {});
}

TEST(ConfigsLoad, EntryTableGivesPositionsFromHeaderSizeAndOffset) {
    // H = 10: the table of one descriptor of one-byte numbers is 8 bytes, padded to 10 with
    // bytes the table never reaches.
    Bytes table;
    // The descriptor's fields are format 0, id 5, strid 0, class 1, offset 0 and size 7.
    table.Array(1).Descriptor(0, 5, 0, 1, 0, 7).Raw({0xC0, 0xC0});
    ASSERT_EQ(table.out.size(), 10u);
    const std::vector<uint8_t> bundle = Bundle(table.out, std::vector<uint8_t>(7, 0x00));

    Configs configs;
    ASSERT_TRUE(configs.Load(StreamOf(bundle)));
    ASSERT_EQ(configs.Count(), 1);
    const ConfEntry& e = configs[0];
    EXPECT_EQ(e.format, ConfEntry::FMT_BIN);
    EXPECT_EQ(e.id, 5u);
    EXPECT_EQ(e.class_id, 1u);
    // 9 bytes of header + 10 of table + offset 0 = 19. The size written in the header counts, not
    // the point where the descriptors end, which would give 17.
    EXPECT_EQ(e.stream_pos, 19);
    EXPECT_EQ(e.stream_size, 7);
    // Loading only records where an entry lies; no record object is built yet.
    EXPECT_EQ(e.status, ConfEntry::ST_UNRESOLVED);
    EXPECT_EQ(e._conf, nullptr);
    EXPECT_EQ(configs.Resolved(), 0);
}

TEST(ConfigsLoad, ExtraDescriptorFieldsAreSkipped) {
    Bytes table;
    table.Array(2);
    // The seventh field has to be skipped, or the second descriptor would be read from the wrong
    // place.
    table.Array(7).Uint(0).Uint(5).Uint(0).Uint(kConfBase).Uint(0).Int(3).Str("extra");
    // Eight elements: the six fields, then an array of two numbers and a 7. The nested array
    // counts as one element and has to be skipped whole.
    table.Array(8)
        .Uint(1)
        .Uint(6)
        .Uint(9)
        .Uint(kConfBase)
        .Uint(3)
        .Int(4)
        .Array(2)
        .Uint(1)
        .Uint(2)
        .Uint(7);
    Configs configs;
    ASSERT_TRUE(configs.Load(StreamOf(OneTableBundle(table))));
    ASSERT_EQ(configs.Count(), 2);
    EXPECT_EQ(configs[1].id, 6u);
    EXPECT_EQ(configs[1].format, ConfEntry::FMT_LZ4);
    EXPECT_EQ(configs[1].stream_size, 4);
    EXPECT_NE(configs.FindEntry(6), nullptr);
    // The counters go by format: the first descriptor has format 0, the second format 1.
    EXPECT_EQ(configs.stats_bin, 1);
    EXPECT_EQ(configs.stats_lz4, 1);
}

TEST(ConfigsLoad, PositionIsA32BitSum) {
    Bytes table;
    table.Array(1).Descriptor(0, 5, 0, kConfBase, 0xFFFFFFF0u, 1);
    Configs configs;
    ASSERT_TRUE(configs.Load(StreamOf(OneTableBundle(table))));
    // The sum wraps at 32 bits. Adding 0xFFFFFFF0 is the same as taking away 16, so the position
    // comes out as the table's size minus 7.
    const uint32_t expected = static_cast<uint32_t>(table.out.size() + 9 + 0xFFFFFFF0u);
    EXPECT_EQ(configs[0].stream_pos, static_cast<int64_t>(expected));
}

TEST(ConfigsLoad, LogsHeaderAndCount) {
    std::vector<std::string> lines;
    // The hook captures a local list, so it is cleared right after the load.
    game::Log::on_info = [&](const std::string& line) { lines.push_back(line); };
    Bytes table;
    table.Array(2).Descriptor(0, 5, 0, kConfBase, 0, 1).Descriptor(0, 6, 0, kConfBase, 1, 1);
    Configs configs;
    // Version 42 differs from the format, so the header line shows that the two are not mixed up.
    configs.Load(StreamOf(Bundle(table.out, {}, 1, 42)));
    game::Log::on_info = nullptr;

    ASSERT_EQ(lines.size(), 3u);
    const std::string header =
        "Configs format: 1, version: 42, header size:" + std::to_string(table.out.size()) + "\n";
    // Only the end of each line is compared, as the log puts text of its own, closed by a bracket,
    // in front of the message.
    EXPECT_TRUE(lines[0].ends_with(") " + header)) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(") Loading configs: 2\n")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(") Loading configs done\n")) << lines[2];
}

// One malformed bundle with the exact text a strict load must raise; name only labels a failed
// check.
struct BadBundle {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string error;
};

std::vector<BadBundle> BadBundles() {
    // Lets each case below write just its table, with a correct header put around it.
    auto table = [](auto build) {
        Bytes b;
        build(b);
        return OneTableBundle(b);
    };
    // Both an empty stream and one of 8 bytes, a byte short of the header, must give this text.
    const std::string eof = "Header read error: Unable to read beyond the end of the stream.";
    // The fields of a descriptor are read in order, and the first bad one decides the text. So
    // each case keeps the earlier fields valid, and a descriptor of two fields fails at the third,
    // the strid.
    return {
        {"empty", {}, eof},
        {"short header", {1, 0, 0, 0, 0, 0, 0, 0}, eof},
        {"format 2", Bundle(Bytes().Array(0).out, {}, 2), "Unknown format"},
        {"table not an array", table([](Bytes& b) { b.Uint(3); }), ""},
        {"table missing", Bundle({}, {}), ""},
        {"descriptor not an array", table([](Bytes& b) { b.Array(1).Uint(0); }), "bad array"},
        {"descriptors missing", table([](Bytes& b) { b.Array(2).Descriptor(0, 5, 0, 1, 0, 1); }),
         "bad array"},
        {"format not a number", table([](Bytes& b) {
             b.Array(1).Array(6).Str("x").Uint(5).Uint(0).Uint(1).Uint(0).Int(1);
         }),
         "bad format"},
        {"format 4", table([](Bytes& b) { b.Array(1).Descriptor(4, 5, 0, 1, 0, 1); }),
         "Unknown format: 4"},
        {"id not a number", table([](Bytes& b) {
             b.Array(1).Array(6).Uint(0).Str("x").Uint(0).Uint(1).Uint(0).Int(1);
         }),
         "bad id"},
        {"id 0", table([](Bytes& b) { b.Array(1).Descriptor(0, 0, 0, 1, 0, 1); }), "0 id"},
        {"strid not a number", table([](Bytes& b) {
             b.Array(1).Array(6).Uint(0).Uint(5).Str("x").Uint(1).Uint(0).Int(1);
         }),
         "bad strid"},
        {"descriptor of two fields", table([](Bytes& b) { b.Array(1).Array(2).Uint(0).Uint(5); }),
         "bad strid"},
        {"class id not a number", table([](Bytes& b) {
             b.Array(1).Array(6).Uint(0).Uint(5).Uint(0).Str("x").Uint(0).Int(1);
         }),
         "bad classid"},
        {"offset not a number", table([](Bytes& b) {
             b.Array(1).Array(6).Uint(0).Uint(5).Uint(0).Uint(1).Str("x").Int(1);
         }),
         "bad offset"},
        {"size not a number", table([](Bytes& b) {
             b.Array(1).Array(6).Uint(0).Uint(5).Uint(0).Uint(1).Uint(0).Str("x");
         }),
         "bad size"},
        {"size 0", table([](Bytes& b) { b.Array(1).Descriptor(0, 5, 0, 1, 0, 0); }),
         "0 size for 5"},
        {"same id twice", table([](Bytes& b) {
             // The text holds the id, the strid in brackets, and then 1 when the id is the one
             // repeated.
             b.Array(2).Descriptor(0, 5, 0, 1, 0, 1).Descriptor(0, 5, 0, 1, 1, 1);
         }),
         "Duplicate id: 5(0) 1"},
        {"same strid twice", table([](Bytes& b) {
             // The ids differ here and only the strid 77 is repeated, which gives 2 as the last
             // number.
             b.Array(2).Descriptor(0, 5, 77, 1, 0, 1).Descriptor(0, 6, 77, 1, 1, 1);
         }),
         "Duplicate id: 6(77) 2"},
    };
}

TEST(ConfigsLoad, EveryMalformedBundleRaisesItsText) {
    for (const BadBundle& bad : BadBundles()) {
        EXPECT_EQ(LoadError(bad.bytes), bad.error) << bad.name;
    }
}

// With strict checking off, a bad entry ends the load with false and no exception. The third
// descriptor has id 0, so the two before it stay and can be found; a caller that wants none of
// them has to clear.
TEST(ConfigsLoad, WithoutStrictVerificationFailureReturnsFalseAndKeepsEarlierEntries) {
    Bytes table;
    table.Array(3)
        .Descriptor(0, 5, 0, 1, 0, 1)
        .Descriptor(0, 6, 0, 1, 1, 1)
        .Descriptor(0, 0, 0, 1, 2, 1);
    Configs configs;
    configs.strict_loading_verification = false;
    EXPECT_FALSE(configs.Load(StreamOf(OneTableBundle(table))));
    EXPECT_EQ(configs.Count(), 2);
    EXPECT_TRUE(configs.EntryExists(6));

    // A header that fails is reported the same way, before any table is read.
    Configs other;
    other.strict_loading_verification = false;
    EXPECT_FALSE(other.Load(StreamOf(Bundle(Bytes().Array(0).out, {}, 2))));
}

TEST(ConfigsLoad, MalformedMessagePackInTheTableIsAFormatError) {
    Bytes table;
    // MessagePack never uses the byte 0xC1, so the reader itself fails. That error has its own
    // type and is not a CheckError, so LoadError would not catch it.
    table.Array(1).Array(6).Raw({0xC1, 0, 0, 0, 0, 0, 0, 0});
    Configs configs;
    EXPECT_THROW(configs.Load(StreamOf(OneTableBundle(table))), MsgPack::FormatError);
}

TEST(ConfigsLoad, ManyDescriptorsWithoutStridLoad) {
    Bytes table;
    // More than 15 elements, so the table starts with the long form of an array header.
    table.Array(20);
    for (uint32_t id = 1; id <= 20; ++id) {
        // All twenty share strid 0, which stands for no strid and must not count as a duplicate.
        table.Descriptor(0, id, 0, kConfBase, id, 1);
    }
    Configs configs;
    ASSERT_TRUE(configs.Load(StreamOf(OneTableBundle(table))));
    EXPECT_EQ(configs.Count(), 20);
}

TEST(ConfigsLoad, SecondLoadWithoutClearFindsDuplicatesAndExtensionsLoadClearsFirst) {
    game::BundleWriter writer;
    ConfBase record;
    record.id = 5;
    record.strid = "@five";
    writer.AddRecord(record);
    const std::vector<uint8_t> bundle = writer.Build(1);

    Configs configs;
    ASSERT_TRUE(configs.Load(StreamOf(bundle)));
    try {
        // Load adds to what is already there, so the same bundle meets its own entry from the
        // first load.
        configs.Load(StreamOf(bundle));
        FAIL() << "second load succeeded";
    } catch (const game::CheckError& e) {
        const std::string text = e.what();
        // The number in brackets comes from the writer and is not fixed here; the last one is 1
        // because the id is found repeated first.
        EXPECT_TRUE(text.starts_with("Duplicate id: 5(")) << text;
        EXPECT_TRUE(text.ends_with(") 1")) << text;
    }
    // This load clears the entries first, so the same bundle goes in again and leaves one entry,
    // not two.
    EXPECT_TRUE(game::ConfigsExtensions::Load(configs, StreamOf(bundle)));
    EXPECT_EQ(configs.Count(), 1);
    EXPECT_EQ(configs.Get<ConfBase>("@five").id, 5u);
}

TEST(ConfigsLoad, ClearEmptiesEverything) {
    game::BundleWriter writer;
    ConfBase record;
    record.id = 5;
    record.strid = "@five";
    writer.AddRecord(record);
    Configs configs;
    configs.Load(StreamOf(writer.Build(1)));
    // Uses a record before Clear, so that Clear is tried on configs already in use and not just on
    // freshly loaded ones.
    configs.At(0);
    configs.Clear();
    EXPECT_EQ(configs.Count(), 0);
    EXPECT_EQ(configs.Resolved(), 0);
    // Both ways of finding an entry, by id and by strid, have to be emptied along with the list.
    EXPECT_EQ(configs.FindEntry(5), nullptr);
    EXPECT_EQ(configs.FindEntry("@five"), nullptr);
    // An index outside the list raises the standard range error, not a CheckError.
    EXPECT_THROW(configs[0], std::out_of_range);
}

}  // namespace
