// A save the game does not take as it was is kept beside the save, byte for byte, before
// anything is written over it; only the newest few copies stay; and where no copy can be made,
// nothing is saved over the file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/persist/GameData.h"
#include "game/persist/Inventory.h"
#include "game/persist/KeptSaves.h"
#include "game/persist/Persister.h"
#include "game/util/Extensions.h"
#include "tests/game/persist/PersistTestSupport.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Clock = KeptSaves::Clock;

Clock::time_point Utc(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return Clock::from_time_t(timegm(&t));
}

const Clock::time_point kNow = Utc(2026, 12, 24, 2, 52, 13);

// Real file operations, except that creating or writing a kept copy fails with a chosen errno
// while failing is on.
class CopyFailingOps : public SaveFileOps {
public:
    enum class Call { Create, Write };
    CopyFailingOps(Call call, int err) : _call(call), _err(err) {}

    int Open(const char* path, int flags, mode_t mode) override {
        const bool copy = (flags & O_EXCL) != 0 && std::strstr(path, ".~") == nullptr;
        if (copy && failing && _call == Call::Create) {
            errno = _err;
            return -1;
        }
        const int fd = SaveFileOps::Open(path, flags, mode);
        if (copy && fd >= 0) {
            _copyFds.insert(fd);
        }
        return fd;
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (failing && _call == Call::Write && _copyFds.contains(fd)) {
            // Half the chunk goes in, then the storage refuses.
            if (!_wroteSome) {
                _wroteSome = true;
                return SaveFileOps::Write(fd, data, size / 2);
            }
            errno = _err;
            return -1;
        }
        return SaveFileOps::Write(fd, data, size);
    }
    int Close(int fd) override {
        _copyFds.erase(fd);
        return SaveFileOps::Close(fd);
    }

    bool failing = true;

private:
    Call _call;
    int _err;
    bool _wroteSome = false;
    std::set<int> _copyFds;
};

class KeptSaveTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::unique_ptr<engine::World> world = test::MakeWorld(dir.path());
    test::ItemCatalog catalog;
    Inventory inventory{catalog.Lookup()};
    Clock::time_point now = kNow;

    std::unique_ptr<GameData> NewGameData(const std::string& file) {
        auto data = std::make_unique<GameData>(file, "0.01.2", *world);
        data->RegisterPersistentStructure(inventory);
        data->SetClock([this] { return now; });
        return data;
    }
    std::string SaveFile() const { return dir.File("game.dat"); }
    std::string Secret() const { return Extensions::Reverse(test::kDeviceId); }

    // A save the game cannot read (another device's password), and its bytes.
    std::vector<uint8_t> WriteUnreadableSave(const std::string& file) {
        EXPECT_TRUE(
            Persister::SaveToFile(test::SaveOf(test::TypicalState()), file, "other device").IsOk());
        return test::ReadBytes(file);
    }
    // A save from before a content update that dropped kSkinB, which the player owned.
    std::vector<uint8_t> WriteSaveWithADroppedSkin(const std::string& file) {
        DataGame g = test::TypicalState();
        g.inventory.purchased.push_back(test::Item(1, 555001));
        EXPECT_TRUE(Persister::SaveToFile(test::SaveOf(g), file, Secret()).IsOk());
        return test::ReadBytes(file);
    }
};

TEST_F(KeptSaveTest, CopiesAreNamedAfterTheSaveWhyAndWhen) {
    EXPECT_EQ(KeptSaves::NameFor("/d/game.dat", KeptSaves::kRefused, kNow),
              "/d/game.dat.refused-20261224T025213Z");
    EXPECT_EQ(KeptSaves::NameFor("/d/game.dat", KeptSaves::kDamaged, kNow, 2),
              "/d/game.dat.damaged-20261224T025213Z-2");
    EXPECT_EQ(KeptSaves::NameFor("game.dat", KeptSaves::kRepaired, Utc(2027, 1, 2, 3, 4, 5)),
              "game.dat.repaired-20270102T030405Z");
    EXPECT_EQ(KeptSaves::NameFor("game.dat", KeptSaves::kUnread, kNow),
              "game.dat.unread-20261224T025213Z");
}

// The player's progress survives a content update that drops one skin id: the skin goes, the
// rest stays, and the file as it was waits beside the new save.
TEST_F(KeptSaveTest, RepairedSaveIsKeptBesideAndTheRestOfTheStateLoads) {
    const auto before = WriteSaveWithADroppedSkin(SaveFile());
    engine::test::LogCapture log;
    auto data = NewGameData(SaveFile());
    const LoadOrCreateResult r = data->TryLoadOrCreateNew();
    EXPECT_EQ(r.Status, LoadOrCreateStatus::LOAD);
    EXPECT_TRUE(r.PersistError.IsOk());
    EXPECT_EQ(inventory.GetConsumableItemAmount(EnumConsumable::COIN), 1350U);
    EXPECT_FALSE(inventory.IsPurchasedItem(555001));

    const std::string kept = SaveFile() + ".repaired-20261224T025213Z";
    EXPECT_EQ(r.KeptCopy, kept);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Saved value not taken: inventory.purchased[4].protoId = 555001 "
                             "(Invalid config: 555001); dropped"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Saved state taken without 1 refused value; the save file is kept "
                             "as " +
                                 kept));
    const auto diagnostics = data->CollectSaveDiagnostics(r.PersistError);
    EXPECT_EQ(diagnostics.KeptCopy, kept);
    EXPECT_TRUE(diagnostics.IsOk());
    EXPECT_NE(diagnostics.ToString().find(" kept copy: " + kept + "."), std::string::npos)
        << diagnostics.ToString();

    ASSERT_TRUE(data->SaveLocal().IsOk());
    EXPECT_EQ(test::ReadBytes(kept), before);
    EXPECT_NE(test::ReadBytes(SaveFile()), before);
    // The repaired save loads whole, and nothing more is kept for it.
    auto next = NewGameData(SaveFile());
    const LoadOrCreateResult again = next->TryLoadOrCreateNew();
    EXPECT_EQ(again.Status, LoadOrCreateStatus::LOAD);
    EXPECT_EQ(again.KeptCopy, "");
    EXPECT_EQ(KeptSaves::List(SaveFile()), std::vector<std::string>{kept});
}

TEST_F(KeptSaveTest, RefusedSaveIsKeptBesideTheNewSaveByteForByte) {
    const auto before = WriteUnreadableSave(SaveFile());
    auto data = NewGameData(SaveFile());
    const LoadOrCreateResult r = data->TryLoadOrCreateNew();
    ASSERT_EQ(r.Status, LoadOrCreateStatus::NEW);
    EXPECT_EQ(r.KeptCopy, SaveFile() + ".damaged-20261224T025213Z");
    EXPECT_EQ(data->KeptCopy(), r.KeptCopy);

    inventory.AddConsumableItem(EnumConsumable::COIN, 5);
    ASSERT_TRUE(data->SaveLocal().IsOk());
    EXPECT_EQ(test::ReadBytes(r.KeptCopy), before);
    // Further saves leave the copy alone.
    ASSERT_TRUE(data->SaveLocal().IsOk());
    EXPECT_EQ(test::ReadBytes(r.KeptCopy), before);
    EXPECT_EQ(test::FilesStartingWith(dir.path(), "game.dat").size(), 2U);
}

TEST_F(KeptSaveTest, OnlyTheNewestCopiesStayAndOtherFilesAreLeftAlone) {
    const std::vector<std::string> strangers = {
        "game.dat.refused-notatime", "game.dat.refused-20200101T000000Z.txt",
        "other.dat.refused-20200101T000000Z", "game.dat.kept-20200101T000000Z",
        // Endings no copy is given: "-1", a leading zero.
        "game.dat.refused-20200101T000000Z-1", "game.dat.refused-20200101T000000Z-07"};
    for (const std::string& name : strangers) {
        test::WriteBytes(dir.File(name), {1, 2, 3});
    }
    std::vector<std::string> made;
    for (int i = 0; i < 8; ++i) {
        // Two starts within one second, then a second later, and so on.
        now = kNow + std::chrono::seconds(i / 2);
        WriteUnreadableSave(SaveFile());
        made.push_back(NewGameData(SaveFile())->TryLoadOrCreateNew().KeptCopy);
    }
    EXPECT_EQ(made[0], SaveFile() + ".damaged-20261224T025213Z");
    EXPECT_EQ(made[1], SaveFile() + ".damaged-20261224T025213Z-2");
    EXPECT_EQ(made[7], SaveFile() + ".damaged-20261224T025216Z-2");
    const std::vector<std::string> newest(made.end() - KeptSaves::kMaxKept, made.end());
    EXPECT_EQ(KeptSaves::List(SaveFile()), newest);
    for (const std::string& name : strangers) {
        EXPECT_TRUE(fs::exists(dir.File(name))) << name;
    }

    // A clock set back does not cost the copy just made: the oldest by name goes instead.
    now = kNow - std::chrono::hours(24);
    WriteUnreadableSave(SaveFile());
    const std::string backdated = NewGameData(SaveFile())->TryLoadOrCreateNew().KeptCopy;
    const auto kept = KeptSaves::List(SaveFile());
    ASSERT_EQ(kept.size(), KeptSaves::kMaxKept);
    EXPECT_EQ(kept.front(), backdated);
    EXPECT_FALSE(fs::exists(newest.front()));
}

// The copy just made is told apart by its name, not by how the save's path is spelled.
TEST_F(KeptSaveTest, ACopyJustMadeStaysWhateverTheSavePathsSpelling) {
    const std::string file = dir.path().string() + "//game.dat";
    for (size_t i = 0; i < KeptSaves::kMaxKept; ++i) {
        now = kNow + std::chrono::seconds(i);
        WriteUnreadableSave(file);
        NewGameData(file)->TryLoadOrCreateNew();
    }
    now = kNow - std::chrono::hours(24);
    WriteUnreadableSave(file);
    const std::string backdated = NewGameData(file)->TryLoadOrCreateNew().KeptCopy;
    ASSERT_FALSE(backdated.empty());
    EXPECT_TRUE(fs::exists(backdated));
    EXPECT_EQ(KeptSaves::List(file).size(), KeptSaves::kMaxKept);
}

struct CopyFailure {
    const char* name;
    CopyFailingOps::Call call;
    int err;
};

void PrintTo(const CopyFailure& failure, std::ostream* out) {
    *out << failure.name;
}

class KeptSaveCopyFailureTest : public KeptSaveTest,
                                public ::testing::WithParamInterface<CopyFailure> {};

// Where no copy can be made, the game plays on a new state but writes nothing over the file it
// could not take; each save tries the copy again, and once it exists saving goes on.
TEST_P(KeptSaveCopyFailureTest, NothingIsSavedOverTheFileUntilItIsKept) {
    const auto before = WriteUnreadableSave(SaveFile());
    CopyFailingOps ops(GetParam().call, GetParam().err);
    engine::test::LogCapture log;
    auto data = NewGameData(SaveFile());
    data->SetFileOps(ops);
    const LoadOrCreateResult r = data->TryLoadOrCreateNew();
    EXPECT_EQ(r.Status, LoadOrCreateStatus::NEW);
    EXPECT_EQ(r.KeptCopy, "");
    EXPECT_NE(data->KeepError(), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "; the save file could not be kept beside (" +
                                                          data->KeepError() +
                                                          "), so nothing is saved over it"));
    // No partial copy passes for the player's save.
    EXPECT_EQ(test::FilesStartingWith(dir.path(), "game.dat"),
              std::vector<std::string>{"game.dat"});

    const auto diagnostics = data->CollectSaveDiagnostics(r.PersistError);
    EXPECT_FALSE(diagnostics.IsOk());
    EXPECT_NE(diagnostics.ToString().find(" copy not kept, saves refused: " + data->KeepError()),
              std::string::npos);

    inventory.AddConsumableItem(EnumConsumable::COIN, 5);
    const PersistError refused = data->SaveLocal();
    EXPECT_EQ(refused.Code, PersistCode::IO_ERR);
    EXPECT_EQ(refused.Description,
              "Save refused: the save file is not kept beside yet (" + data->KeepError() + ")");
    data->ResetProgress(true);
    EXPECT_EQ(test::ReadBytes(SaveFile()), before);
    data->RegisterPersistentStructure(inventory);

    ops.failing = false;
    ASSERT_TRUE(data->SaveLocal().IsOk());
    EXPECT_EQ(data->KeepError(), "");
    EXPECT_EQ(data->KeptCopy(), SaveFile() + ".damaged-20261224T025213Z");
    EXPECT_EQ(test::ReadBytes(data->KeptCopy()), before);
    EXPECT_TRUE(data->CollectSaveDiagnostics(PersistError()).IsOk());
}

INSTANTIATE_TEST_SUITE_P(
    GameData, KeptSaveCopyFailureTest,
    ::testing::Values(CopyFailure{"ReadOnlyFolder", CopyFailingOps::Call::Create, EROFS},
                      CopyFailure{"NoPermission", CopyFailingOps::Call::Create, EACCES},
                      CopyFailure{"FullHalfWay", CopyFailingOps::Call::Write, ENOSPC}),
    [](const ::testing::TestParamInfo<CopyFailure>& info) { return std::string(info.param.name); });

TEST_F(KeptSaveTest, AnOwedCopyOfAFileThatHasGoneIsNotWaitedFor) {
    WriteUnreadableSave(SaveFile());
    CopyFailingOps ops(CopyFailingOps::Call::Create, EROFS);
    auto data = NewGameData(SaveFile());
    data->SetFileOps(ops);
    data->TryLoadOrCreateNew();
    ASSERT_NE(data->KeepError(), "");
    fs::remove(SaveFile());
    EXPECT_TRUE(data->SaveLocal().IsOk());
    EXPECT_EQ(data->KeepError(), "");
}

// The same on a real read-only folder: a tmpfs remounted read-only. Mounting needs root and a
// mount namespace that allows it; elsewhere the test is skipped and the table above stands.
TEST_F(KeptSaveTest, ReadOnlyFolderKeepsTheFileUntouchedUntilItIsWritableAgain) {
    const fs::path folder = dir.path() / "mounted";
    fs::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
    }
    // Unmounted however the test ends, so the temporary folder can go.
    struct Unmount {
        const fs::path& folder;
        ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
    } unmount{folder};
    const std::string file = (folder / "game.dat").string();
    const auto before = WriteUnreadableSave(file);
    ASSERT_EQ(::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k"), 0)
        << std::strerror(errno);

    auto data = NewGameData(file);
    const LoadOrCreateResult r = data->TryLoadOrCreateNew();
    EXPECT_EQ(r.Status, LoadOrCreateStatus::NEW);
    EXPECT_EQ(r.KeptCopy, "");
    EXPECT_NE(data->KeepError().find("Read-only file system"), std::string::npos)
        << data->KeepError();
    EXPECT_EQ(data->SaveLocal().Code, PersistCode::IO_ERR);

    ASSERT_EQ(::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT, "size=256k"), 0)
        << std::strerror(errno);
    ASSERT_TRUE(data->SaveLocal().IsOk());
    EXPECT_EQ(test::ReadBytes(data->KeptCopy()), before);
}

}  // namespace
}  // namespace game
