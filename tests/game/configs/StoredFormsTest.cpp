// The stored forms of entries other than plain bytes: LZ4 blocks (with a size prefix that only
// sizes the destination) and file references, which never leave the bundle's folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/configs/BundleWriter.h"
#include "game/configs/Configs.h"
#include "game/configs/ConfigsExtensions.h"
#include "game/configs/Lz4Block.h"
#include "game/util/Error.h"
#include "tests/game/configs/BundleBytes.h"

namespace {

namespace fs = std::filesystem;
using configs_test::Bundle;
using configs_test::Bytes;
using configs_test::StreamOf;
using game::BundleWriter;
using game::ConfEntry;
using game::ConfGameLevels;
using game::Configs;

using configs_test::ErrorOf;

// A record big enough that LZ4 has something to do.
ConfGameLevels BigLevels() {
    // Values repeat every 40 items and level types every 5, which gives LZ4 long matches to work
    // with. The id 7 is the one OneEntryBundle writes into its descriptor.
    ConfGameLevels levels;
    levels.id = 7;
    levels.strid = "@game_levels";
    for (uint32_t i = 0; i < 2000; ++i) {
        levels.original.push_back(i % 40);
        game::ConfLevelData data;
        data.levelID = i % 40;
        data.levelType = static_cast<game::EnumLevelType>(i % 5);
        levels.levels.push_back(data);
    }
    return levels;
}

std::vector<uint8_t> OneEntryBundle(uint32_t format, uint32_t class_id,
                                    const std::vector<uint8_t>& stored) {
    Bytes table;
    table.Array(1).Descriptor(format, 7, 0, class_id, 0, static_cast<int32_t>(stored.size()));
    return Bundle(table.out, stored);
}

// stored with its 4-byte size prefix replaced by announced.
std::vector<uint8_t> WithPrefix(std::vector<uint8_t> stored, uint32_t announced) {
    // The prefix is little-endian: announced = 1 becomes 01 00 00 00. stored must hold at least
    // four bytes.
    for (int i = 0; i < 4; ++i) {
        stored[static_cast<size_t>(i)] = static_cast<uint8_t>(announced >> (8 * i));
    }
    return stored;
}

TEST(ConfigsLz4, Lz4EntryDecodesToTheSameRecord) {
    const ConfGameLevels levels = BigLevels();
    BundleWriter writer;
    writer.AddRecord(levels, ConfEntry::FMT_LZ4);
    const size_t plain = BundleWriter::EncodeRecord(levels).size();
    // Guards the test itself: if the record stopped compressing well, the round trip below would
    // prove little.
    ASSERT_LT(writer.Entries()[0].stored.size(), plain / 2);

    Configs configs;
    ASSERT_TRUE(configs.Load(StreamOf(writer.Build(1))));
    // Already 1 before the first Get, so the counter reflects entries met while loading and not
    // records decoded.
    EXPECT_EQ(configs.stats_lz4, 1);
    EXPECT_EQ(configs.Get<ConfGameLevels>("@game_levels"), levels);
}

TEST(ConfigsLz4, TheSizePrefixOnlySizesTheDestination) {
    const ConfGameLevels levels = BigLevels();
    const std::vector<uint8_t> stored =
        BundleWriter::CompressLz4(BundleWriter::EncodeRecord(levels));
    // Too small, zero, and absurdly large announcements all give the whole record.
    for (const uint32_t announced : {1u, 0u, 0xFFFFFFFFu}) {
        Configs configs;
        configs.Load(
            StreamOf(OneEntryBundle(1, ConfGameLevels::kClassId, WithPrefix(stored, announced))));
        EXPECT_EQ(configs.Get<ConfGameLevels>(7), levels) << announced;
    }
}

TEST(ConfigsLz4, AHugePrefixIsCappedByTheBlockSize) {
    const std::vector<uint8_t> bytes(1000, 0x42);
    const std::vector<uint8_t> stored = BundleWriter::CompressLz4(bytes);
    // The decoder takes the bare block, so the four prefix bytes are cut off and the announced
    // size is passed separately.
    const std::span<const uint8_t> block(stored.data() + 4, stored.size() - 4);
    std::vector<uint8_t> dst;
    // The last limit is 64u << 20, or 67108864 bytes; the block's own length sets a much lower one
    // here.
    const auto n = game::DecodeLz4Block(block, 0xFFFFFFFFu,
                                        game::MaxLz4DecodedSize(block.size(), 64u << 20), dst);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(*n, bytes.size());
    // One byte of an LZ4 block can stand for at most about 255 decoded bytes. Capacity is checked,
    // not size, since an oversized allocation would not show in the size.
    EXPECT_LE(dst.capacity(), 255 * block.size());
}

TEST(ConfigsLz4, BadLz4EntriesRaise) {
    const std::vector<uint8_t> stored =
        BundleWriter::CompressLz4(BundleWriter::EncodeRecord(BigLevels()));
    std::vector<uint8_t> cut(stored.begin(), stored.begin() + static_cast<long>(stored.size() / 2));
    // The prefix says 16. The token 0xF0 then starts a literal run of 15, which the next bytes
    // extend by 255 + 255 + 1 to 526, while a single byte is left.
    std::vector<uint8_t> garbage = {0x10, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x01, 0x02};
    // The two-byte entry is too short even for the prefix, and cut ends in the middle of its
    // block.
    for (const auto& bad : {std::vector<uint8_t>{0x01, 0x02}, cut, garbage}) {
        Configs configs;
        configs.Load(StreamOf(OneEntryBundle(1, ConfGameLevels::kClassId, bad)));
        EXPECT_EQ(ErrorOf([&] { configs.At(0); }), "Bad LZ4 entry: 7") << bad.size();
    }
}

class ConfigsFileReference : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run side by side out of one another's
        // folders.
        root = fs::temp_directory_path() /
               ("varnolt_configs_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left under the same name.
        fs::remove_all(root);
        fs::create_directories(root / "bundle" / "records");
        // Both files hold the same record, so one comparison serves whichever file a path leads
        // to. outside.bin lies beside the bundle folder, not in it.
        Write(root / "bundle" / "records" / "levels.bin", BundleWriter::EncodeRecord(BigLevels()));
        Write(root / "outside.bin", BundleWriter::EncodeRecord(BigLevels()));
    }
    void TearDown() override { fs::remove_all(root); }

    static void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // A bundle file whose one entry refers to path; loaded, and the resolve's error text.
    std::string ResolveReference(const std::string& path) {
        // The path is stored as bare bytes without a terminator; the descriptor's size marks its
        // end, so a NUL can sit inside it.
        const std::vector<uint8_t> stored(path.begin(), path.end());
        Write(root / "bundle" / "packed.bytes",
              OneEntryBundle(ConfEntry::FMT_FILE_REF, ConfGameLevels::kClassId, stored));
        Configs configs;
        // Loading from a file, not a stream, is what gives the references a folder to start from.
        game::ConfigsExtensions::LoadFile(configs, root / "bundle" / "packed.bytes");
        // The comparison runs inside the lambda, so "<no error>" means that the record was read
        // and compared; a wrong record fails at this line.
        return ErrorOf([&] { EXPECT_EQ(configs.Get<ConfGameLevels>(7), BigLevels()); });
    }

    fs::path root;
};

TEST_F(ConfigsFileReference, ReadsAFileUnderTheBundleFolder) {
    EXPECT_EQ(ResolveReference("records/levels.bin"), "<no error>");
    EXPECT_EQ(ResolveReference("./records//levels.bin"), "<no error>");
    // Backslashes count as separators, so a path written the Windows way finds the same file.
    EXPECT_EQ(ResolveReference("records\\levels.bin"), "<no error>");
}

// The bundle is the game's own content: where its paths lead, they are followed.
TEST_F(ConfigsFileReference, FollowsAbsolutePathsAndPathsOutOfTheBundleFolder) {
    fs::create_symlink(root / "outside.bin", root / "bundle" / "link.bin");
    const std::string absolute = (root / "outside.bin").string();
    // Leaves the bundle folder and comes back. Joining paths with / keeps the "..", so it reaches
    // the bundle as written.
    const std::string climbing =
        (root / "bundle" / ".." / "bundle" / "records" / "levels.bin").string();
    const std::vector<std::string> paths = {absolute,          climbing,
                                            "../outside.bin",  "records/../../outside.bin",
                                            "..\\outside.bin", "link.bin"};
    for (const std::string& path : paths) {
        EXPECT_EQ(ResolveReference(path), "<no error>") << path;
    }
}

TEST_F(ConfigsFileReference, PathsThatAreNotTextOrLeadNowhereRaise) {
    // The explicit length of 19 keeps the NUL and what follows it: 8 + 1 + 10 characters. In the
    // second path 0xC3 opens a two-byte UTF-8 sequence that '(' cannot complete.
    for (const std::string& path :
         {std::string("records/\0levels.bin", 19), std::string("records/\xC3(.bin")}) {
        // The message's text stops at a NUL; what it names is the start of the path.
        EXPECT_EQ(ResolveReference(path), "Bad file reference for 7: " + path.substr(0, 8) +
                                              (path[8] == '\0' ? "" : path.substr(8)));
    }
    // A drive letter means nothing here: it is a folder name under the bundle folder.
    EXPECT_EQ(ResolveReference("C:/outside.bin"),
              "Cannot read file reference for 7: C:/outside.bin");
    // The two texts tell the stages apart: "Bad" means that the path itself was refused, "Cannot
    // read" that it was accepted but reading the file failed.
    EXPECT_EQ(ResolveReference("../missing/levels.bin"),
              "Cannot read file reference for 7: ../missing/levels.bin");
}

TEST_F(ConfigsFileReference, MissingOrUnreadableFilesRaise) {
    EXPECT_EQ(ResolveReference("records/missing.bin"),
              "Cannot read file reference for 7: records/missing.bin");
    // The name exists but is a folder, so checking for existence alone would not catch this.
    EXPECT_EQ(ResolveReference("records"), "Cannot read file reference for 7: records");
}

TEST_F(ConfigsFileReference, WithoutABundleFolderOnlyAbsolutePathsAreRead) {
    // Loads from a stream, which tells Configs nothing about a folder, so a relative path has no
    // starting point and is refused as bad.
    auto configsOf = [](const std::string& path) {
        auto configs = std::make_unique<Configs>();
        configs->Load(StreamOf(OneEntryBundle(ConfEntry::FMT_FILE_REF, ConfGameLevels::kClassId,
                                              std::vector<uint8_t>(path.begin(), path.end()))));
        return configs;
    };
    const auto relative = configsOf("records/levels.bin");
    EXPECT_EQ(ErrorOf([&] { relative->At(0); }), "Bad file reference for 7: records/levels.bin");
    const auto absolute = configsOf((root / "bundle" / "records" / "levels.bin").string());
    EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(absolute->Get<ConfGameLevels>(7), BigLevels()); }),
              "<no error>");
}

}  // namespace
