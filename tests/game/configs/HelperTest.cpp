// ConfigsHelper: the bundle as the content tools see it, loaded from the resources.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "game/configs/BundleWriter.h"
#include "game/configs/ConfigsHelper.h"
#include "game/util/Error.h"
#include "game/util/Log.h"

namespace {

namespace fs = std::filesystem;

// Each test gets an empty resources folder and a helper with nothing kept. ConfigsHelper holds its
// configs statically, so without the Reset calls one test would see the bundle of another.
class ConfigsHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at once apart; the removal below clears
        // what an earlier run may have left.
        root = fs::temp_directory_path() / ("varnolt_helper_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "ext_config" / "configs");
        game::ConfigsHelper::Reset();
    }
    void TearDown() override {
        game::ConfigsHelper::Reset();
        fs::remove_all(root);
    }
    void WriteBundle(const std::vector<std::string>& strids) {
        game::BundleWriter writer;
        // Records get the ids 1, 2 and so on in the order of the list, so "@b" in {"@a", "@b"} has
        // id 2.
        uint32_t id = 1;
        for (const std::string& strid : strids) {
            game::ConfBase record;
            record.id = id++;
            record.strid = strid;
            writer.AddRecord(record);
        }
        const std::vector<uint8_t> bytes = writer.Build(1);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test loads it.
        std::ofstream(root / "ext_config/configs/packed_bundle.bytes", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    fs::path root;
    engine::TypeRegistry registry;
};

TEST_F(ConfigsHelperTest, LoadsOnceAndKeepsTheList) {
    WriteBundle({"@a", "@b"});
    engine::Resources resources(root, registry);
    const std::vector<std::string>& list = game::ConfigsHelper::GetConfigsList(resources);
    EXPECT_EQ(list, (std::vector<std::string>{"@a", "@b"}));
    game::Configs& first = game::ConfigsHelper::GetConfigs(resources);
    EXPECT_EQ(first.Get<game::ConfBase>("@b").id, 2u);

    WriteBundle({"@c"});  // kept values stay until a fresh load
    // The same address shows that the file was not read again, although it has changed on disk.
    EXPECT_EQ(&game::ConfigsHelper::GetConfigs(resources), &first);
    game::ConfigsHelper::LoadConfigs(resources);
    EXPECT_EQ(game::ConfigsHelper::GetConfigsList(resources), (std::vector<std::string>{"@c"}));
}

TEST_F(ConfigsHelperTest, AMissingBundleRaises) {
    engine::Resources resources(root, registry);
    try {
        game::ConfigsHelper::GetConfigs(resources);
        FAIL() << "no error";
    } catch (const game::CheckError& e) {
        // The text gives the resource path, without the .bytes ending of the file.
        EXPECT_STREQ(e.what(), "File ext_config/configs/packed_bundle not found.");
    }
}

TEST_F(ConfigsHelperTest, CheckFileCrc32LogsADifference) {
    const fs::path file = root / "data.bin";
    std::ofstream(file) << "123456789";  // CRC-32 0xCBF43926
    std::vector<std::string> errors;
    // The hook is shared by the whole process and captures a local list, so it is cleared again
    // before the list goes away.
    game::Log::on_error = [&](const std::string& line) { errors.push_back(line); };
    EXPECT_TRUE(game::ConfigsHelper::CheckFileCRC32(file.string(), 0xCBF43926u));
    EXPECT_FALSE(game::ConfigsHelper::CheckFileCRC32(file.string(), 7));
    // A file that cannot be found gives false without a log line: the single error counted below
    // comes from the wrong checksum.
    EXPECT_FALSE(game::ConfigsHelper::CheckFileCRC32((root / "none").string(), 7));
    game::Log::on_error = nullptr;
    ASSERT_EQ(errors.size(), 1u);
    // The checksums are logged in decimal: 3421780262 is 0xCBF43926.
    EXPECT_TRUE(errors[0].ends_with(") File CRC32 error: " + file.string() + " 3421780262 VS 7\n"))
        << errors[0];
}

}  // namespace
