// The preferences file: round trips, atomic replacement and what happens to a bad file.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Preferences.h"
#include "tests/support/LogCapture.h"
#include "tests/engine/platform/TempDir.h"

namespace engine::test {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // The config folder does not exist at first, so a successful Save also shows that the store
    // creates the folders it needs.
    std::filesystem::path file() const { return dir / "config/preferences.json"; }

    TempDir dir;
};

TEST_F(PreferencesTest, ValuesSurviveTheFileWithTheirKinds) {
    {
        // This store ends with the block, so the values checked afterwards can only have come from
        // the file.
        Preferences prefs(file());
        prefs.SetInt("level", 42);
        // The lowest value an int can hold, -2147483648, must still be accepted on load; the
        // IntTooSmall case below lies beyond it.
        prefs.SetInt("negative", INT32_MIN);
        prefs.SetFloat("volume", 0.1F);
        // The smallest positive float, about 1.4e-45: it would come back as zero if the text lost
        // it or the parser flushed it.
        prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        prefs.SetString("name", "Ålesund \"quoted\"\n");
        prefs.SetString("empty", "");
        EXPECT_TRUE(prefs.dirty());
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.dirty());
    }
    Preferences prefs(file());
    EXPECT_EQ(prefs.GetInt("level"), 42);
    EXPECT_EQ(prefs.GetInt("negative"), INT32_MIN);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.1F) << "floats come back bit for bit";
    EXPECT_EQ(prefs.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(prefs.GetString("name"), "Ålesund \"quoted\"\n");
    // HasKey tells a stored empty string from a key that was never set.
    EXPECT_TRUE(prefs.HasKey("empty"));
    // A key read as another kind than it was stored gives the fallback, not a conversion.
    EXPECT_EQ(prefs.GetFloat("level", -1.0F), -1.0F);
    EXPECT_EQ(prefs.GetString("volume", "x"), "x");
    EXPECT_EQ(prefs.GetInt("name", 7), 7);
}

TEST_F(PreferencesTest, MissingKeysGiveTheFallbacks) {
    Preferences prefs(file());
    EXPECT_FALSE(prefs.HasKey("nope"));
    EXPECT_EQ(prefs.GetInt("nope"), 0);
    EXPECT_EQ(prefs.GetInt("nope", 5), 5);
    EXPECT_EQ(prefs.GetFloat("nope", 2.5F), 2.5F);
    EXPECT_EQ(prefs.GetString("nope", "dflt"), "dflt");
    EXPECT_FALSE(std::filesystem::exists(file())) << "reading creates nothing";
}

TEST_F(PreferencesTest, NonFiniteFloatsDoNotPoisonTheFile) {
    {
        Preferences prefs(file());
        prefs.SetInt("coins", 10);
        // JSON has no number for NaN or the infinities, so these need a written form of their own
        // that the loader accepts.
        prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        prefs.SetFloat("inf", std::numeric_limits<float>::infinity());
        prefs.SetFloat("-inf", -std::numeric_limits<float>::infinity());
        ASSERT_TRUE(prefs.Save());
    }
    Preferences prefs(file());
    EXPECT_EQ(prefs.GetInt("coins"), 10);
    // NaN compares unequal even to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
    EXPECT_EQ(prefs.GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    // A .bad file would mean that the loader had rejected the store's own output and moved it
    // aside.
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".bad"));
}

TEST_F(PreferencesTest, DeleteAndSaveReplaceTheFileLeavingNoTemporary) {
    Preferences prefs(file());
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteKey("a");
    // Deleting a key that is not there is allowed and must not upset the save that follows.
    prefs.DeleteKey("missing");
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp"));
    // Looks at the whole folder, so a temporary left under some other name is caught too.
    for (const auto& entry : std::filesystem::directory_iterator(file().parent_path())) {
        EXPECT_EQ(entry.path().filename(), "preferences.json");
    }
    Preferences reread(file());
    EXPECT_FALSE(reread.HasKey("a"));
    EXPECT_EQ(reread.GetInt("b"), 2);

    reread.DeleteAll();
    ASSERT_TRUE(reread.Save());
    // The unnamed store reads the file afresh, so this checks what was written and not what reread
    // holds in memory.
    EXPECT_FALSE(Preferences(file()).HasKey("b"));
}

TEST_F(PreferencesTest, UnchangedStoreWritesNothing) {
    Preferences prefs(file());
    // With no changes pending, Save reports success without creating even an empty file.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(std::filesystem::exists(file()));
}

// One file content that the loader must refuse as a whole.
struct BadFile {
    const char* name;
    std::string text;
};
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

// Takes the folder and file() from the fixture and adds the bad text as the parameter.
class PreferencesBadFileTest : public PreferencesTest,
                               public ::testing::WithParamInterface<BadFile> {};

TEST_P(PreferencesBadFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
    // No store has saved yet, so the config folder has to be made by hand before the bad file can
    // be put in it.
    std::filesystem::create_directories(file().parent_path());
    const std::string bad = GetParam().text;
    WriteAll(file(), bad);
    // The file is loaded, and its error logged, while the store is being constructed, so the
    // capture has to be in place first.
    LogCapture log;
    Preferences prefs(file());
    // In the Truncated case the entry for "a" is complete and only "b" is cut off. Neither may
    // survive: one bad part discards the whole file.
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(ReadAll(file().string() + ".bad"), bad) << "the bad bytes are kept for a look";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "preferences.json.bad"));

    // The game goes on and the next save writes a good file.
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(file()).GetInt("a"), 1);
}

// A good entry wraps its value in exactly one known kind, as in {"a": {"int": 1}}. The range cases
// fit JSON but not the stored type: 3000000000 exceeds the int limit of 2147483647, and 1e300
// exceeds the float limit of about 3.4e38. Binary passes its length of 3 because its first byte is
// zero, where a plain C string would end and leave the text empty.
INSTANTIATE_TEST_SUITE_P(Files, PreferencesBadFileTest,
                         ::testing::Values(BadFile{"Empty", ""}, BadFile{"NotJson", "volume=3"},
                                           BadFile{"Truncated", R"({"a": {"int": 1}, "b": {"in)"},
                                           BadFile{"NotAnObject", "[1, 2]"},
                                           BadFile{"BareValue", R"({"a": 5})"},
                                           BadFile{"UnknownKind", R"({"a": {"bool": true}})"},
                                           BadFile{"TwoKinds", R"({"a": {"int": 1, "float": 2}})"},
                                           BadFile{"WrongType", R"({"a": {"int": "five"}})"},
                                           BadFile{"FloatAsInt", R"({"a": {"int": 1.5}})"},
                                           BadFile{"IntTooBig", R"({"a": {"int": 3000000000}})"},
                                           BadFile{"IntTooSmall", R"({"a": {"int": -3000000000}})"},
                                           BadFile{"FloatTooBig", R"({"a": {"float": 1e300}})"},
                                           BadFile{"FloatNull", R"({"a": {"float": null}})"},
                                           BadFile{"Binary", std::string("\x00\xff\xfe", 3)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, SaveThatCannotWriteReportsAndKeepsTheChanges) {
    // A regular file stands where the parent folder should be, so the save fails whatever rights
    // the test runs with; taking away write permission would not stop root.
    WriteAll(dir / "blocker", "a file where a folder should be");
    Preferences prefs(dir / "blocker/preferences.json");
    prefs.SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.dirty()) << "a later save may still succeed";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Preferences not saved"));
    EXPECT_EQ(prefs.GetInt("a"), 1);
}

TEST_F(PreferencesTest, InMemoryStoreNeverTouchesDisk) {
    // Without a path there is no file to write, yet Save still reports success, so callers need no
    // special case for it.
    Preferences prefs;
    prefs.SetString("k", "v");
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.GetString("k"), "v");
}

TEST(AtomicFileTest, ReplacesTheWholeFileOrLeavesTheOldOne) {
    TempDir dir;
    const auto target = dir / "save.bin";
    std::string error;
    // The long content goes first on purpose: if the 5 bytes of the second write merely overwrote
    // the start of the old file, the other 99995 would remain and the comparison would fail.
    const std::string first(100000, 'a');
    ASSERT_TRUE(WriteFileAtomically(
        target, {reinterpret_cast<const unsigned char*>(first.data()), first.size()}, error));
    const std::string second = "short";
    ASSERT_TRUE(WriteFileAtomically(
        target, {reinterpret_cast<const unsigned char*>(second.data()), second.size()}, error));
    EXPECT_EQ(ReadAll(target), second);
    EXPECT_FALSE(std::filesystem::exists(target.string() + ".tmp"));

    // Replacing a folder fails; nothing is left behind and the error names the path.
    std::filesystem::create_directories(dir / "folder/inside");
    // The target is a folder with something in it, so it can neither be replaced by a file nor
    // removed as an empty folder.
    EXPECT_FALSE(WriteFileAtomically(
        dir / "folder", {reinterpret_cast<const unsigned char*>(second.data()), second.size()},
        error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder/inside"));
    EXPECT_FALSE(std::filesystem::exists((dir / "folder").string() + ".tmp"));

    // Emptied so that the text checked next must come from this call and not from the failure
    // before it.
    error.clear();
    // Unlike Preferences::Save, this function does not create parent folders; a missing one is an
    // error, even with no bytes to write.
    EXPECT_FALSE(WriteFileAtomically(dir / "missing/dir/file", {}, error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::test
