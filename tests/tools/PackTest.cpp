// varnolt-pack: the design data packs into a bundle the game loads, a dump of it gives back the
// same records, and bad data is refused with the file and the record named.

#include <gtest/gtest.h>

#include <unistd.h>
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/autogen/RecordsJson.h"
#include "game/configs/Configs.h"
#include "game/meta/Meta.h"
#include "tools/pack/DataSet.h"
#include "tools/pack/Pack.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Exercises the packer at two levels. Most tests call the pack library directly: load JSON records
// from a directory, pack them to bytes, then read the bytes back through the dump or the game's
// own Configs loader and compare record by record. The last one runs the built command line tool
// through the shell and judges it by exit status, output and the files it leaves. The real design
// data serves as input for the good paths, while the bad ones write small JSON files into
// temporary directories.
const fs::path kData = fs::path(VARNOLT_SOURCE_DIR) / "data";

using test_support::TempDir;

// Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty vector, which
// then fails the comparison with a packed bundle.
std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Pack, DumpGivesBackEveryRecordAndRepacksToTheSameBytes) {
    const std::vector<pack::SourceRecord> records = pack::LoadDataDir(kData);
    // With no records the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(records.empty());
    const std::vector<uint8_t> bundle = pack::PackRecords(records, {});
    TempDir dir;
    pack::WriteFileAtomically(dir.path() / "bundle.bytes", bundle);

    std::vector<std::string> errors;
    const json dump = pack::DumpBundle(dir.path() / "bundle.bytes", errors);
    // The message is evaluated only when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(dump["version"], 1);
    const json& entries = dump["entries"];
    // This has to stop the test on a mismatch, since the loop pairs entry i with record i. It also
    // relies on the dump keeping the order of the source records.
    ASSERT_EQ(entries.size(), records.size());

    json repacked = json::array();
    for (size_t i = 0; i < records.size(); ++i) {
        const game::ConfBase& source = *records[i].record;
        const json& e = entries[i];
        EXPECT_EQ(e["id"], source.id);
        EXPECT_EQ(e["class"], game::FindRecordType(source.CLASS_ID())->name);
        EXPECT_EQ(e.value("strid", ""), source.strid);
        EXPECT_TRUE(e["format"] == "bin" || e["format"] == "lz4");
        // No class id is passed, so the class comes from the record's own "class" key.
        const auto back = game::RecordFromJson(e["record"]);
        EXPECT_TRUE(metagen::Meta::SameRecord(back.get(), &source)) << records[i].Where();
        repacked.push_back(e["record"]);
    }
    // The dumped records go into one file, however many files they came from. Equal bytes then
    // show that the bundle depends on the records and their order, not on how they were split over
    // files.
    dir.Write("again/all.json", repacked.dump());
    EXPECT_EQ(pack::PackRecords(pack::LoadDataDir(dir.path() / "again"), {}), bundle);
}

// Packs the data afresh and compares it with the bundle in the build directory, so data changed
// without rebuilding the bundle fails here.
TEST(Pack, TheBuildShipsTheBundleOfData) {
    const fs::path shipped =
        fs::path(VARNOLT_BINARY_DIR) / "resources/ext_config/configs/packed_bundle.bytes";
    EXPECT_EQ(ReadAll(shipped), pack::PackRecords(pack::LoadDataDir(kData), {}));
}

TEST(Pack, RecordsFromTheSizeThresholdUpAreStoredAsLz4) {
    const std::vector<pack::SourceRecord> records = pack::LoadDataDir(kData);
    pack::PackStats all;
    // A threshold of 0 lets records of any size qualify for compression. The second run's 1u << 30
    // is 1073741824, far above the size of a record, so nothing is compressed there.
    const std::vector<uint8_t> compressed = pack::PackRecords(records, {0, 1}, &all);
    pack::PackStats none;
    pack::PackRecords(records, {1u << 30, 1}, &none);
    EXPECT_GT(all.lz4_entries, 0u);
    EXPECT_EQ(none.lz4_entries, 0u);

    game::Configs configs;
    // The bundle is const and the stream takes a vector of its own, hence the explicit copy.
    configs.Load(std::make_unique<metagen::MemoryStream>(std::vector<uint8_t>(compressed)));
    EXPECT_EQ(configs.stats_lz4, static_cast<int>(all.lz4_entries));
    for (const pack::SourceRecord& r : records) {
        EXPECT_TRUE(
            metagen::Meta::SameRecord(configs.Find<game::ConfBase>(r.record->id), r.record.get()))
            << r.Where();
    }
}

TEST(Pack, RecordsWithoutIdTakeTheIdOfTheirStringId) {
    // A single object is accepted as well as an array. The JSON is already parsed, so the file
    // name serves only to label the record.
    const auto records = pack::RecordsFromJson(
        json::parse(R"({"class": "ConfGameLevels", "strid": "@game_levels"})"), "levels.json");
    EXPECT_EQ(records.at(0).record->id, game::Configs::ID("@game_levels"));
}

TEST(Pack, BadDataNamesTheFileAndTheRecord) {
    struct Case {
        // A case with one text leaves the second pointer null, and then b.json isn't written.
        const char* files[2];
        std::string error;
    };
    const Case cases[] = {
        {{R"([{"class": "ConfSkin", "id": 1}, {"class": "ConfSkin", "id": 2, "strid": "@s", "paht": "x"}])"},
         "a.json, record 1 (ConfSkin @s): ConfSkin: unknown field \"paht\" of ConfSkin"},
        {{R"({"class": "ConfGameLevels", "strid": "@l", "levels": [{"levelType": "HARD"}]})"},
         "a.json, record 0 (ConfGameLevels @l): ConfGameLevels.levels[0].levelType: \"HARD\" is "
         "not a member of EnumLevelType (TUTORIAL, COMMON, REWARD, BOSS, PVP)"},
        {{R"({"class": "ConfNothing", "id": 1})"},
         "a.json, record 0 (ConfNothing): unknown record class \"ConfNothing\""},
        {{R"({"class": "ConfVec3", "id": 1})"},
         "a.json, record 0 (ConfVec3): ConfVec3 is not a configuration entry (not a ConfBase)"},
        {{R"({"id": 1})"},
         "a.json, record 0: a record is an object that names its class under \"class\""},
        {{R"({"class": "ConfSkin"})"},
         "a.json, record 0 (ConfSkin): a record needs an \"id\" or a \"strid\""},
        {{R"({"class": "ConfSkin", "id": 0})"}, "a.json, record 0 (ConfSkin): id 0 is not allowed"},
        {{R"({"class": "ConfSkin", "id": 1)"}, "a.json: invalid JSON: "},
        {{R"({"class": "ConfSkin", "id": 7, "strid": "@a"})",
          R"({"class": "ConfSkin", "id": 7, "strid": "@b"})"},
         "b.json, record 0 (ConfSkin @b): id 7 is also the id of a.json, record 0 (ConfSkin @a)"},
        {{R"({"class": "ConfSkin", "id": 7, "strid": "@a"})",
          R"({"class": "ConfSkin", "id": 8, "strid": "@a"})"},
         "b.json, record 0 (ConfSkin @a): string id \"@a\" clashes with a.json, record 0 "
         "(ConfSkin @a)"},
    };
    for (const Case& c : cases) {
        // A new directory for each case keeps the b.json of one clash case out of the next case.
        TempDir dir;
        dir.Write("a.json", c.files[0]);
        if (c.files[1] != nullptr) {
            dir.Write("b.json", c.files[1]);
        }
        try {
            pack::LoadDataDir(dir.path());
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.files[0];
        } catch (const pack::PackError& e) {
            // Only the start is compared, because the invalid JSON case ends in the parser's own
            // wording. Record numbers count from 0, so "record 1" is the second in its file.
            EXPECT_TRUE(std::string(e.what()).starts_with(c.error)) << e.what();
        }
    }
}

// Runs varnolt-pack with args; its exit status and what it wrote to stderr.
std::pair<int, std::string> RunTool(const std::string& args, const fs::path& dir) {
    const fs::path err = dir / "stderr.txt";
    // The shell splits args into words, so one string can carry several arguments. Both output
    // files are overwritten by the next call in the same directory.
    const std::string command = std::string(VARNOLT_BINARY_DIR) + "/varnolt-pack " + args + " > " +
                                (dir / "stdout.txt").string() + " 2> " + err.string();
    const int status = std::system(command.c_str());
    std::ifstream in(err);
    return {WEXITSTATUS(status), std::string(std::istreambuf_iterator<char>(in), {})};
}

TEST(PackTool, PacksDumpsAndFailsWithANonZeroExit) {
    TempDir dir;
    // The test doesn't create "out", so the tool has to make the missing directory itself.
    const fs::path bundle = dir.path() / "out" / "packed_bundle.bytes";
    EXPECT_EQ(RunTool(kData.string() + " -o " + bundle.string(), dir.path()).first, 0);
    EXPECT_EQ(RunTool("--dump " + bundle.string(), dir.path()).first, 0);
    // Read the dump before the next RunTool call, which replaces stdout.txt.
    std::ifstream dumped(dir.path() / "stdout.txt");
    EXPECT_EQ(json::parse(dumped)["entries"].size(), pack::LoadDataDir(kData).size());

    dir.Write("bad/x.json", R"({"class": "ConfSkin", "id": "one"})");
    const auto [status, text] = RunTool(
        (dir.path() / "bad").string() + " -o " + (dir.path() / "bad.bytes").string(), dir.path());
    EXPECT_NE(status, 0);
    EXPECT_NE(text.find("x.json, record 0 (ConfSkin): ConfSkin.id"), std::string::npos) << text;
    // A refused data set must not leave a bundle behind that a later step could pick up.
    EXPECT_FALSE(fs::exists(dir.path() / "bad.bytes"));

    dir.Write("garbage.bytes", "not a bundle");
    EXPECT_NE(RunTool("--dump " + (dir.path() / "garbage.bytes").string(), dir.path()).first, 0);
}

}  // namespace
