// Where files go, and the device identifier that must stay the same across runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/platform/Paths.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/ScopedEnv.h"

namespace engine::test {
namespace {

// The length check is needed as well: an empty string has no character outside the set and would
// pass the search alone.
bool IsHexId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceIdTest, UsesAReadableMachineId) {
    TempDir dir;
    // The file ends in a newline, as a text file does; the expected id below is the 32 digits
    // without it.
    WriteAll(dir / "machine-id", "0123456789abcdef0123456789abcdef\n");
    EXPECT_EQ(LoadOrCreateDeviceId(dir / "data", dir / "machine-id"),
              "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(std::filesystem::exists(dir / "data/device_id")) << "nothing to keep";
}

// One machine-id file that must be turned down, so that an id has to be generated instead.
struct UnusableMachineId {
    const char* name;
    std::optional<std::string> content;  // none: the file does not exist
};
// GoogleTest finds this through the argument's type and prints the case's name in failures instead
// of the struct's contents.
void PrintTo(const UnusableMachineId& c, std::ostream* os) {
    *os << c.name;
}

class DeviceIdFallbackTest : public ::testing::TestWithParam<UnusableMachineId> {};

TEST_P(DeviceIdFallbackTest, GeneratesOneIdOnceAndKeepsIt) {
    TempDir dir;
    const auto machineId = dir / "machine-id";
    if (GetParam().content) {
        WriteAll(machineId, *GetParam().content);
    }
    // Neither of these two folders exists yet, so the first call has to create both before it can
    // keep the id.
    const auto data = dir / "nested/data";
    const std::string first = LoadOrCreateDeviceId(data, machineId);
    EXPECT_TRUE(IsHexId(first)) << first;
    EXPECT_EQ(ReadAll(data / "device_id"), first);
    EXPECT_EQ(LoadOrCreateDeviceId(data, machineId), first);
    // The kept id wins whatever the machine-id path says: here it names a file that was never
    // written.
    EXPECT_EQ(LoadOrCreateDeviceId(data, dir / "also-missing"), first);

    TempDir other;
    // Same machine-id file, fresh data folder: a differing id shows that the first was not derived
    // from the file's content.
    EXPECT_NE(LoadOrCreateDeviceId(other.path(), machineId), first) << "ids are random per device";
}

// The 65 letters of TooLong are all valid hex digits, so only the length can rule them out. NotHex
// is the reverse: the right 32 characters in number, but none of them a digit.
INSTANTIATE_TEST_SUITE_P(
    MachineIds, DeviceIdFallbackTest,
    ::testing::Values(UnusableMachineId{"Missing", std::nullopt}, UnusableMachineId{"Empty", ""},
                      UnusableMachineId{"TooShort", "abc123\n"},
                      UnusableMachineId{"NotHex", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz\n"},
                      UnusableMachineId{"TooLong", std::string(65, 'a')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceIdTest, BadKeptIdIsReplaced) {
    TempDir dir;
    WriteAll(dir / "device_id", "garbage");
    // With no machine-id file either, the garbage in device_id is the only candidate, and it must
    // be overwritten rather than returned.
    const std::string id = LoadOrCreateDeviceId(dir.path(), dir / "no-machine-id");
    EXPECT_TRUE(IsHexId(id));
    EXPECT_EQ(ReadAll(dir / "device_id"), id);
}

TEST(DeviceIdTest, EmptyDataDirectoryWritesNothing) {
    TempDir dir;
    const auto cwd = std::filesystem::current_path();
    // An empty data folder joined with a file name gives a relative path. Working from inside the
    // empty temporary folder makes such a stray write visible to the check below.
    std::filesystem::current_path(dir.path());
    const std::string id = LoadOrCreateDeviceId({}, dir / "no-machine-id");
    // The working directory belongs to the whole process, so it is put back before the checks and
    // before the temporary folder goes away.
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(IsHexId(id));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no device_id in the working directory";
}

using test_support::ScopedEnv;

TEST(PathsTest, FollowsXdgDirectoriesAndIgnoresRelativeOnes) {
    {
        ScopedEnv data("XDG_DATA_HOME", "/tmp/xdg-data");
        ScopedEnv config("XDG_CONFIG_HOME", "/tmp/xdg-config");
        const Paths p = Paths::Default();
        EXPECT_EQ(p.dataDir, "/tmp/xdg-data/varnolt");
        EXPECT_EQ(p.preferencesFile, "/tmp/xdg-config/varnolt/preferences.json");
    }
    {
        // Neither XDG value can be used here, one being relative and the other null, so both paths
        // must be built from HOME.
        ScopedEnv home("HOME", "/home/racer");
        ScopedEnv data("XDG_DATA_HOME", "relative/dir");
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        const Paths p = Paths::Default();
        EXPECT_EQ(p.dataDir, "/home/racer/.local/share/varnolt");
        EXPECT_EQ(p.preferencesFile, "/home/racer/.config/varnolt/preferences.json");
    }
    // A folder given outright is used as it stands: no application folder is added, and data and
    // preferences share it.
    const Paths in = Paths::InDirectory("/data/here");
    EXPECT_EQ(in.dataDir, "/data/here");
    EXPECT_EQ(in.preferencesFile, "/data/here/preferences.json");
}

}  // namespace
}  // namespace engine::test
