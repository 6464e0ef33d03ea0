/*
 * Drives the game data through first starts, later starts, reloads, resets and saves in a
 * temporary directory. Loading hands a state to the registered structures, and saving collects it
 * from them again, so the tests change a structure, save, and look at the file or at a second
 * load. A file that cannot be read or that a structure refuses leads to a new state, with the old
 * file kept under another name. The preferences and the log are checked for what they reveal about
 * the device.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "game/persist/Digest.h"
#include "game/persist/GameData.h"
#include "game/persist/Inventory.h"
#include "game/persist/KeptSaves.h"
#include "game/persist/Persister.h"
#include "game/util/Extensions.h"
#include "tests/game/persist/PersistTestSupport.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using test::kCoinId;
using test::kDeviceId;
using test::kSkinA;

// Stands for one of the game's holders of progress: keeps what it was loaded with and writes
// its own counter at every save. Told to refuse, it raises on any state but a new one, as a
// holder does that cannot take a state at all.
class ProgressHolder final : public IPersistent {
public:
    // The refusal comes before any field changes, so a failed load leaves the holder as it was. A
    // default state is let through even then, because the fallback to a new state loads one.
    void Load(DataGame& data) override {
        if (refuse && !(data == DataGame())) {
            throw std::runtime_error("progress out of reach");
        }
        // The whole state is kept, not just the counter, so tests can compare everything that was
        // handed over.
        loaded = data;
        ++loads;
        completed = data.progress.completed;
    }
    // Sets its own field and leaves the rest to the other structures and to GameData.
    void Save(DataGame& data) override { data.progress.completed = completed; }

    DataGame loaded;
    int loads = 0;
    uint32_t completed = 0;
    bool refuse = false;
};

class GameDataTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Members are built in this order: the world needs dir, and the inventory needs the catalog's
    // lookup. The structures live in the fixture, so they outlast a GameData created inside a
    // test.
    std::unique_ptr<engine::World> world = test::MakeWorld(dir.path());
    test::ItemCatalog catalog;
    Inventory inventory{catalog.Lookup()};
    ProgressHolder progress;

    // Each call gives a new GameData over the same world and structures, which is how the tests
    // play the next start of the game.
    std::unique_ptr<GameData> NewGameData() {
        auto data = std::make_unique<GameData>("0.01.2", *world);
        data->RegisterPersistentStructures({&progress, &inventory});
        return data;
    }
    std::string SaveFile() const { return (dir.path() / "game.dat").string(); }
    // Saves are enciphered with the reversed device id. A test that writes or reads the file
    // directly must use the same password, or the file looks like another device's.
    std::string Secret() const { return Extensions::Reverse(kDeviceId); }
};

TEST_F(GameDataTest, FirstStartCreatesANewDefaultState) {
    auto data = NewGameData();
    EXPECT_EQ(data->DataFile(), SaveFile());
    const LoadOrCreateResult r = data->TryLoadOrCreateNew();
    EXPECT_EQ(r.Status, LoadOrCreateStatus::NEW);
    // The status says that a new state was made, and the error says why. A missing file leaves
    // nothing to keep, so there is no copy either.
    EXPECT_EQ(r.PersistError.Code, PersistCode::NO_FILE);
    EXPECT_EQ(progress.loads, 1);
    EXPECT_EQ(progress.loaded, DataGame());
    EXPECT_EQ(data->ExtID(), "");
    // A new state starts with equal local and remote records.
    EXPECT_EQ(data->LastSave().remote, data->LastSave().local);
    EXPECT_TRUE(inventory.Purchased().empty());
    EXPECT_EQ(r.KeptCopy, "");
    EXPECT_TRUE(KeptSaves::List(SaveFile()).empty());
}

TEST_F(GameDataTest, SavedStateComesBackOnTheNextStart) {
    {
        auto data = NewGameData();
        data->TryLoadOrCreateNew();
        progress.completed = 12;
        inventory.AddConsumableItem(EnumConsumable::COIN, 315);
        inventory.AddPurchaseItem(kSkinA, 1);
        inventory.TryEquipItem(kSkinA);
        const PersistError w = data->SaveLocal();
        ASSERT_TRUE(w.IsOk()) << w.ToString();
    }
    // The structures are emptied in place, so the values checked below can come only from the
    // file.
    progress = ProgressHolder();
    inventory = Inventory(catalog.Lookup());
    auto data = NewGameData();
    const LoadOrCreateResult r = data->TryLoadOrCreateNew();
    EXPECT_EQ(r.Status, LoadOrCreateStatus::LOAD);
    ASSERT_TRUE(r.PersistError.IsOk()) << r.PersistError.ToString();
    EXPECT_GT(r.PersistError.Bytes, 0);
    EXPECT_EQ(progress.completed, 12U);
    EXPECT_EQ(inventory.GetConsumableItemAmount(EnumConsumable::COIN), 315U);
    EXPECT_TRUE(inventory.IsEquippedItem(kSkinA));
    // A save taken whole is not copied anywhere.
    EXPECT_EQ(r.KeptCopy, "");
    EXPECT_TRUE(KeptSaves::List(SaveFile()).empty());
}

TEST_F(GameDataTest, SaveCarriesTheIdentityAndTheRemoteRecordButNoName) {
    // The two records differ, so writing one in place of the other would be noticed.
    DataGame local = test::TypicalState(5);
    DataGame remote = test::TypicalState(6);
    ASSERT_TRUE(Persister::SaveToFile(test::SaveOf(local, remote), SaveFile(), Secret()).IsOk());
    auto data = NewGameData();
    ASSERT_EQ(data->TryLoadOrCreateNew().Status, LoadOrCreateStatus::LOAD);
    EXPECT_TRUE(data->IsAttachedToServer());
    EXPECT_TRUE(data->IsRemoteStateSynced());
    ASSERT_TRUE(data->SaveLocal().IsOk());

    DataSave written;
    ASSERT_TRUE(Persister::LoadFromFile(written, SaveFile(), Secret()).IsOk());
    EXPECT_EQ(written.local.extId, local.extId);
    EXPECT_EQ(written.local.player.id, local.player.id);
    // The name comes back empty, while both ids survive the save.
    EXPECT_EQ(written.local.player.name, "");
    EXPECT_EQ(written.local.progress.completed, local.progress.completed);
    EXPECT_EQ(written.local.inventory, local.inventory);
    // What no registered structure owns is not carried over.
    EXPECT_TRUE(written.local.buffs.buffs.empty());
    EXPECT_EQ(written.remote, remote);
}

TEST_F(GameDataTest, ForbiddenSavesWriteNothingAndNestWithoutGoingNegative) {
    auto data = NewGameData();
    data->TryLoadOrCreateNew();
    data->ForbidSaves();
    const PersistError r = data->SaveLocal();
    // A forbidden save is no error; zero bytes is the only sign that nothing was written.
    EXPECT_TRUE(r.IsOk());
    EXPECT_EQ(r.Bytes, 0);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));

    // One forbid and two allows take the count from 1 to 0 and leave it there. If it went to -1,
    // the next ForbidSaves would only bring it to 0 and saves would still be possible.
    data->AllowSaves();
    data->AllowSaves();
    EXPECT_TRUE(data->CanSave());
    EXPECT_GT(data->SaveLocal().Bytes, 0);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
    data->ForbidSaves();
    EXPECT_FALSE(data->CanSave());  // one forbid undoes the extra allow
    // Lifts the standing forbid at once, without a matching AllowSaves.
    data->ResetForbidSaves();
    EXPECT_TRUE(data->CanSave());

    // With no structures there is nobody to supply the progress, so saving is off.
    data->UnregisterPersistentStructures();
    EXPECT_FALSE(data->CanSave());
}

TEST_F(GameDataTest, ResetProgressWritesADefaultStateAndStopsSaving) {
    for (const bool preserve : {false, true}) {
        DataGame local = test::TypicalState(1);
        // Each round writes the file anew, because the reset of the round before left a default
        // state in it.
        ASSERT_TRUE(Persister::SaveToFile(test::SaveOf(local, local), SaveFile(), Secret()).IsOk());
        auto data = NewGameData();
        ASSERT_EQ(data->TryLoadOrCreateNew().Status, LoadOrCreateStatus::LOAD);
        // Leaves entries in the preferences, so the checks below can tell whether the reset
        // cleared or kept them.
        data->RememberSuccessfulSave();

        data->ResetProgress(preserve);
        // The holders still carry the old progress, and a later save would write it back over the
        // fresh state.
        EXPECT_FALSE(data->CanSave());
        DataSave written;
        ASSERT_TRUE(Persister::LoadFromFile(written, SaveFile(), Secret()).IsOk());
        // With preserve set, only the two ids survive; progress and inventory still return to
        // their defaults.
        DataGame expected;
        if (preserve) {
            expected.extId = local.extId;
            expected.player.id = local.player.id;
        }
        EXPECT_EQ(written.local, expected) << "preserve " << preserve;
        EXPECT_EQ(written.remote, DataGame());
        EXPECT_EQ(data->GetLastSuccessfulSaveExtId(), preserve ? local.extId : "");
        EXPECT_EQ(world->preferences().HasKey(GameData::kPrefLastSaveFile), preserve);
    }
}

TEST_F(GameDataTest, PreferencesKeepADigestOfTheDeviceNeverTheIdentifier) {
    // Created first, so the lines logged while loading and saving are searched as well.
    engine::test::LogCapture log;
    auto data = NewGameData();
    data->TryLoadOrCreateNew();
    ASSERT_TRUE(data->SaveLocal().IsOk());
    data->RememberSuccessfulSave();

    engine::Preferences& prefs = world->preferences();
    EXPECT_EQ(prefs.GetString(GameData::kPrefLastSaveDeviceId), Sha256Hex(kDeviceId));
    EXPECT_EQ(prefs.GetString(GameData::kPrefLastSaveFile), SaveFile());
    EXPECT_EQ(prefs.GetString(GameData::kPrefLastSaveAppVersion), "0.01.2");
    EXPECT_EQ(prefs.GetString(GameData::kPrefLastSaveExtId), "");

    // Saves again to get a result with a byte count, which then appears in the text.
    const auto diagnostics = data->CollectSaveDiagnostics(data->SaveLocal());
    EXPECT_TRUE(diagnostics.IsSameDevice());
    const std::string text = diagnostics.ToString();
    EXPECT_EQ(text, "last version: 0.01.2, file: " + SaveFile() +
                        ", exists: True, dir writable: True, last file: " + SaveFile() +
                        ", persist.error: OK, " + std::to_string(diagnostics.PersistError.Bytes) +
                        " bytes, device ids: " + Sha256Hex(kDeviceId) + " vs " +
                        Sha256Hex(kDeviceId) + ".");

    // Neither the identifier nor the password derived from it appears anywhere.
    ASSERT_TRUE(prefs.Save());
    const auto prefsFile = test::ReadBytes(prefs.file().string());
    const std::string stored(prefsFile.begin(), prefsFile.end());
    // The password is the id reversed, so a search for the id alone would not find it.
    for (const std::string& secret : {std::string(kDeviceId), Secret()}) {
        EXPECT_EQ(stored.find(secret), std::string::npos);
        EXPECT_EQ(text.find(secret), std::string::npos);
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }

    // A save made on another device shows up as a different digest.
    auto other = test::MakeWorld(dir.path(), "0000111122223333444455556666aaaa");
    GameData elsewhere("0.01.2", *other);
    // Set by hand to the first device's digest, as if the preferences had been carried over to
    // this device.
    other->preferences().SetString(GameData::kPrefLastSaveDeviceId, Sha256Hex(kDeviceId));
    EXPECT_FALSE(elsewhere.CollectSaveDiagnostics(PersistError()).IsSameDevice());
}

TEST_F(GameDataTest, DiagnosticsAreNotOkForAnUnwritableDirOrAFailureAfterASuccess) {
    auto data = NewGameData();
    // The same failure is judged by what went before: acceptable while no save has succeeded, not
    // acceptable after one has. A good result is acceptable again.
    const PersistError failed{PersistCode::IO_ERR, "broken", 0};
    EXPECT_TRUE(data->CollectSaveDiagnostics(failed).IsOk());  // never saved before
    data->RememberSuccessfulSave();
    EXPECT_FALSE(data->CollectSaveDiagnostics(failed).IsOk());
    EXPECT_TRUE(data->CollectSaveDiagnostics(PersistError()).IsOk());

    EXPECT_TRUE(GameData::IsDirectoryWritable(dir.path().string()));
    EXPECT_FALSE(GameData::IsDirectoryWritable((dir.path() / "missing").string()));
    // The writability check must not leave a probe file behind.
    EXPECT_TRUE(test::FilesStartingWith(dir.path(), ".~writable").empty());
}

TEST_F(GameDataTest, SaveOfAnotherDeviceStartsANewState) {
    // The cipher does not notice a wrong password: it yields bytes without meaning, and the
    // decoder then rejects them. That is why the code is DATA_ERR and not an I/O error.
    ASSERT_TRUE(
        Persister::SaveToFile(test::SaveOf(test::TypicalState()), SaveFile(), "another device")
            .IsOk());
    auto data = NewGameData();
    const LoadOrCreateResult r = data->TryLoadOrCreateNew();
    EXPECT_EQ(r.Status, LoadOrCreateStatus::NEW);
    EXPECT_EQ(r.PersistError.Code, PersistCode::DATA_ERR) << r.PersistError.ToString();
    EXPECT_EQ(progress.loaded, DataGame());
}

TEST_F(GameDataTest, StateAStructureRefusesStartsANewStateAndKeepsTheFile) {
    // The file is sound and has the right password, so the holder's refusal is the only reason
    // left for a failure.
    ASSERT_TRUE(
        Persister::SaveToFile(test::SaveOf(test::TypicalState()), SaveFile(), Secret()).IsOk());
    const auto fileBefore = test::ReadBytes(SaveFile());
    progress.refuse = true;

    engine::test::LogCapture log;
    auto data = NewGameData();
    LoadOrCreateResult r;
    // The holder's exception has to be caught inside the load; its message comes back in the
    // description.
    ASSERT_NO_THROW(r = data->TryLoadOrCreateNew());
    EXPECT_EQ(r.Status, LoadOrCreateStatus::NEW);
    EXPECT_EQ(r.PersistError.Code, PersistCode::DATA_ERR);
    EXPECT_EQ(r.PersistError.Description, "State load error: progress out of reach");
    // Every structure holds the new state, none a half-loaded one.
    EXPECT_EQ(progress.loaded, DataGame());
    EXPECT_TRUE(inventory.Purchased().empty());
    EXPECT_EQ(data->ExtID(), "");

    // Exactly one copy is kept, and it is the one named in the result.
    ASSERT_EQ(KeptSaves::List(SaveFile()), std::vector<std::string>{r.KeptCopy});
    // The name tells a state that was refused from a file that was damaged, which gets "damaged"
    // in the same place.
    EXPECT_NE(r.KeptCopy.find("game.dat.refused-"), std::string::npos) << r.KeptCopy;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Saved state not taken, a new state started: progress out of reach; "
                             "the save file is kept as " +
                                 r.KeptCopy));
    // This save overwrites game.dat, so only the kept copy can still hold the old bytes.
    ASSERT_TRUE(data->SaveLocal().IsOk());
    EXPECT_EQ(test::ReadBytes(r.KeptCopy), fileBefore);
    EXPECT_NE(test::ReadBytes(SaveFile()), fileBefore);
}

TEST_F(GameDataTest, ReloadThatAStructureRefusesRestoresThePreviousState) {
    auto data = NewGameData();
    data->TryLoadOrCreateNew();
    // These coins are never saved. After the failed reload they are gone, because the structures
    // go back to the state last loaded and not to their latest values.
    inventory.AddConsumableItem(EnumConsumable::COIN, 7);
    ASSERT_TRUE(
        Persister::SaveToFile(test::SaveOf(test::TypicalState()), SaveFile(), Secret()).IsOk());
    const auto fileBefore = test::ReadBytes(SaveFile());
    progress.refuse = true;

    const PersistError r = data->Load();
    EXPECT_EQ(r.Code, PersistCode::DATA_ERR) << r.ToString();
    // The state restored here is a default one, which the refusing holder still accepts.
    EXPECT_EQ(progress.loaded, DataGame());
    EXPECT_TRUE(inventory.Purchased().empty());  // the state the structures were loaded from
    EXPECT_EQ(data->ExtID(), "");
    // Load returns only the error, so the name of the copy is asked from the game data.
    ASSERT_NE(data->KeptCopy(), "");
    ASSERT_TRUE(data->SaveLocal().IsOk());
    EXPECT_EQ(test::ReadBytes(data->KeptCopy()), fileBefore);

    // A refusal does not wear the game data out: the same object takes the next good file, and the
    // id then comes from state 3.
    progress.refuse = false;
    ASSERT_TRUE(
        Persister::SaveToFile(test::SaveOf(test::TypicalState(3)), SaveFile(), Secret()).IsOk());
    EXPECT_TRUE(data->Load().IsOk());
    EXPECT_EQ(data->ExtID(), "ext-3");
}

// Whatever happened to the file, the game starts with a new state and says why.
struct Damage {
    const char* name;
    // Edits the raw bytes of the saved file in place, and may change their number.
    std::function<void(std::vector<uint8_t>&)> apply;
};

// Lets the test framework print a case by its name instead of the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// The fixture already derives from the framework's test class, so only the parameter interface is
// added. TestWithParam would bring that base in a second time.
class DamagedSaveTest : public GameDataTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSaveTest, StartsANewStateAndReportsIt) {
    ASSERT_TRUE(Persister::SaveToFile(test::SaveOf(test::TypicalState(), test::TypicalState(9)),
                                      SaveFile(), Secret())
                    .IsOk());
    std::vector<uint8_t> bytes = test::ReadBytes(SaveFile());
    // The edited bytes are kept in this vector as well, to compare with the copy set aside.
    GetParam().apply(bytes);
    test::WriteBytes(SaveFile(), bytes);
    engine::test::LogCapture log;

    auto data = NewGameData();
    LoadOrCreateResult r;
    ASSERT_NO_THROW(r = data->TryLoadOrCreateNew());
    EXPECT_EQ(r.Status, LoadOrCreateStatus::NEW);
    // Which code is given depends on the damage: an incomplete cipher block fails in the cipher,
    // while whole blocks decipher to something the decoder has to reject.
    EXPECT_TRUE(r.PersistError.Code == PersistCode::DATA_ERR ||
                r.PersistError.Code == PersistCode::IO_ERR)
        << r.PersistError.ToString();
    EXPECT_TRUE(r.PersistError.Description.has_value() && !r.PersistError.Description->empty());
    EXPECT_EQ(progress.loaded, DataGame());
    EXPECT_TRUE(inventory.Purchased().empty());
    ASSERT_EQ(KeptSaves::List(SaveFile()), std::vector<std::string>{r.KeptCopy});
    EXPECT_NE(r.KeptCopy.find("game.dat.damaged-"), std::string::npos) << r.KeptCopy;
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "Saved state not taken, a new state started: " + r.PersistError.ToString() +
                         "; the save file is kept as " + r.KeptCopy));

    // The next save replaces the damaged file with a good one; the damaged bytes stay beside.
    ASSERT_TRUE(data->SaveLocal().IsOk());
    EXPECT_EQ(test::ReadBytes(r.KeptCopy), bytes);
    // Another start with the same structures must load normally, so the damage does not outlive
    // one save.
    EXPECT_EQ(NewGameData()->TryLoadOrCreateNew().Status, LoadOrCreateStatus::LOAD);
}

// XOR with a nonzero value changes the byte whatever it was, so the damage is real in each case.
// An index beyond the end throws.
void Flip(std::vector<uint8_t>& b, size_t at) {
    b.at(at) ^= 0x5A;
}

// In CBC a changed cipher byte garbles its own block and one byte of the next, so first, middle
// and last positions harm different parts of the plain data. The cut to whole blocks keeps about
// half the file: 336 bytes give 336 / 32 * 16 = 160. Such lengths pass the cipher and test the
// decoder, while dropping 5 bytes or adding one leaves an incomplete block for the cipher to
// refuse.
INSTANTIATE_TEST_SUITE_P(
    GameData, DamagedSaveTest,
    ::testing::Values(Damage{"FirstByteFlipped", [](auto& b) { Flip(b, 0); }},
                      Damage{"MiddleByteFlipped", [](auto& b) { Flip(b, b.size() / 2); }},
                      Damage{"LastByteFlipped", [](auto& b) { Flip(b, b.size() - 1); }},
                      Damage{"LastBlockFlipped",
                             [](auto& b) {
                                 // The file must have at least 16 bytes, since the unsigned
                                 // subtraction would otherwise wrap round.
                                 for (size_t i = b.size() - 16; i < b.size(); ++i) {
                                     Flip(b, i);
                                 }
                             }},
                      Damage{"TruncatedToWholeBlocks",
                             [](auto& b) { b.resize(b.size() / 32 * 16); }},
                      Damage{"TruncatedToOneBlock", [](auto& b) { b.resize(16); }},
                      Damage{"NotAMultipleOf16", [](auto& b) { b.resize(b.size() - 5); }},
                      Damage{"OneByteAppended", [](auto& b) { b.push_back(0); }},
                      Damage{"Empty", [](auto& b) { b.clear(); }},
                      Damage{"RandomWholeBlocks",
                             [](auto& b) {
                                 // The fixed seed gives the same noise in each run. The length is
                                 // unchanged, so the cipher accepts the blocks.
                                 std::mt19937 random(7);
                                 for (auto& x : b) {
                                     x = static_cast<uint8_t>(random());
                                 }
                             }},
                      Damage{"RandomOddLength",
                             [](auto& b) {
                                 std::mt19937 random(8);
                                 // 333 is 20 blocks and 13 bytes, so the last block is incomplete.
                                 b.resize(333);
                                 for (auto& x : b) {
                                     x = static_cast<uint8_t>(random());
                                 }
                             }},
                      Damage{"PlainMessagePack",
                             [](auto& b) {
                                 // An unenciphered save: valid MessagePack, but not this device's
                                 // cipher text.
                                 b = {0x92, 0x96, 0xA0, 0x92, 0x00, 0xA0, 0x92, 0x90,
                                      0x90, 0x94, 0x00, 0x00, 0x90, 0x92, 0x00, 0xCA,
                                      0x00, 0x00, 0x00, 0x00, 0x92, 0x91, 0xA0, 0x93,
                                      0xA0, 0xA0, 0x00, 0x91, 0x90, 0,    0,    0};
                             }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, WrongPasswordIsReportedAsANewState) {
    // Uses the same directory with another device id, so both devices work on one game.dat under
    // different passwords.
    auto stranger = test::MakeWorld(dir.path(), "ffffeeeeddddccccbbbbaaaa99998888");
    {
        GameData data("0.01.2", *stranger);
        ProgressHolder holder;
        data.RegisterPersistentStructure(holder);
        data.TryLoadOrCreateNew();
        // Gives the stranger's save a value that would show if any of it reached this device's
        // holder, whose counter must stay 0.
        holder.completed = 5;
        ASSERT_TRUE(data.SaveLocal().IsOk());
    }
    auto data = NewGameData();
    const LoadOrCreateResult r = data->TryLoadOrCreateNew();
    EXPECT_EQ(r.Status, LoadOrCreateStatus::NEW);
    EXPECT_EQ(r.PersistError.Code, PersistCode::DATA_ERR) << r.PersistError.ToString();
    EXPECT_EQ(progress.completed, 0U);
}

}  // namespace
}  // namespace game
