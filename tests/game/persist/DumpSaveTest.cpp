/*
 * Writes a save through the game data and inventory, dumps it as JSON and checks that the JSON
 * reads back as the same save. The fixture keeps the save loaded from the file in written, which
 * the tests use as the reference. The dump is tried both as a direct function call and through the
 * game binary's command line. A failed dump must leave standard output empty and return a nonzero
 * status.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include "tests/support/RunGame.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/autogen/RecordsJson.h"
#include "game/persist/GameData.h"
#include "game/persist/Inventory.h"
#include "game/persist/Persister.h"
#include "game/persist/dump/SaveDump.h"
#include "game/util/Extensions.h"
#include "tests/game/persist/PersistTestSupport.h"

namespace game {
namespace {

using test::kDeviceId;

using test_support::Capture;
using test_support::GameRun;

// Takes standard output alone, so messages on the error stream cannot mix with the JSON to be
// parsed.
test_support::GameRun RunGame(const std::string& args) {
    return test_support::RunGame(args, Capture::StdoutOnly);
}

// The parser throws on anything before or after the JSON value, so stray output fails the test as
// well.
DataSave FromDump(const std::string& text) {
    DataSave save;
    FromJson(nlohmann::json::parse(text), save);
    return save;
}

class DumpSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A save as the game writes it: through the game data and its structures.
        auto world = test::MakeWorld(dir.path());
        GameData data("0.01.2", *world);
        Inventory inventory(catalog.Lookup());
        data.RegisterPersistentStructure(inventory);
        // The inventory is registered before this call so that it receives the new state. Items
        // are added afterwards, since a load would replace them.
        data.TryLoadOrCreateNew();
        inventory.AddConsumableItem(EnumConsumable::COIN, 640);
        inventory.AddPurchaseItem(test::kSkinA, 1);
        inventory.TryEquipItem(test::kSkinA);
        ASSERT_TRUE(data.SaveLocal().IsOk());
        // The file's password is the reversed device id. Loading directly has to reverse it here,
        // while DumpSave is given the plain id.
        ASSERT_TRUE(Persister::LoadFromFile(written, file, Extensions::Reverse(kDeviceId)).IsOk());
        // The coins count as one entry and the skin as the other.
        ASSERT_EQ(written.local.inventory.purchased.size(), 2U);

        // And what the next start of the game reads back.
        GameData again("0.01.2", *world);
        Inventory reloaded(catalog.Lookup());
        again.RegisterPersistentStructure(reloaded);
        ASSERT_EQ(again.TryLoadOrCreateNew().Status, LoadOrCreateStatus::LOAD);
        EXPECT_EQ(again.LastSave(), written);
        EXPECT_EQ(reloaded.GetConsumableItemAmount(EnumConsumable::COIN), 640U);
    }

    test::TempDir dir;
    test::ItemCatalog catalog;
    // Built from dir, which must therefore be declared above it.
    std::string file = (dir.path() / "game.dat").string();
    DataSave written;
};

TEST_F(DumpSaveTest, PrintsTheSaveAsJsonThatReadsBackEqual) {
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(DumpSave(file, kDeviceId, out, err), 0) << err.str();
    EXPECT_EQ(FromDump(out.str()), written);
    EXPECT_EQ(err.str(), "");
    // Looks at the text itself, because a key renamed in both the writer and the reader would
    // still read back equal.
    EXPECT_NE(out.str().find("\"protoId\": 166039439"), std::string::npos) << out.str();
}

TEST_F(DumpSaveTest, FileThatDoesNotDecodePrintsTheErrorAndFails) {
    struct Case {
        std::string path;
        std::string device;
        std::string error;
    };
    const std::string odd = dir.File("odd.dat");
    test::WriteBytes(odd, std::vector<uint8_t>(33, 1));
    // The rows fail at different stages: a wrong device id deciphers to bytes the decoder rejects,
    // a missing file cannot be read, and 33 bytes are two cipher blocks plus one byte, which the
    // cipher refuses.
    for (const Case& c : {Case{file, "another-device-id-000000", "DATA_ERR(MsgPackDataReader"},
                          Case{dir.File("missing.dat"), kDeviceId, "NO_FILE()"},
                          Case{odd, kDeviceId, "IO_ERR(AES"}}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(DumpSave(c.path, c.device, out, err), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    }
}

TEST_F(DumpSaveTest, GameBinaryDumpsTheGivenFileOrTheSaveInItsDataDirectory) {
    const std::string binary = std::string(VARNOLT_BINARY_DIR) + "/varnolt";
    if (!std::filesystem::exists(binary)) {
        GTEST_SKIP() << "the game is not part of this build";
    }
    // Starts with a space because it is appended straight to the other arguments.
    const std::string device = std::string(" --device-id ") + kDeviceId;
    const GameRun given = RunGame("--dump-save " + file + device);
    ASSERT_EQ(given.exitCode, 0);
    EXPECT_EQ(FromDump(given.output), written);

    // Without a file name, the dump has to find game.dat in the data directory.
    const GameRun inDataDir = RunGame("--dump-save --data-dir " + dir.path().string() + device);
    ASSERT_EQ(inDataDir.exitCode, 0);
    EXPECT_EQ(FromDump(inDataDir.output), written);

    const GameRun wrongDevice =
        RunGame("--dump-save " + file + " --device-id 0000111122223333444455556666aaaa");
    EXPECT_NE(wrongDevice.exitCode, 0);
    EXPECT_EQ(wrongDevice.output, "");
}

}  // namespace
}  // namespace game
