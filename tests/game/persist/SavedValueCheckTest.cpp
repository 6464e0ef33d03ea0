// A save whose bytes decode into a state with a value outside its domain (the file has no
// checksum) loads without that value: it is dropped or reset, named in one log line, never
// handed on, and the file as it was is kept beside the save before the next save.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/persist/GameData.h"
#include "game/persist/Inventory.h"
#include "game/persist/KeptSaves.h"
#include "game/persist/Persister.h"
#include "game/persist/SavedStateCheck.h"
#include "game/util/Extensions.h"
#include "tests/game/persist/PersistTestSupport.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using test::Item;
using test::kBadge;
using test::kCoinId;
using test::kSkinA;
using test::kSkinB;

// Stands for the holders not built yet (progress, time rewards, buffs): takes the record as
// the game data hands it out.
class RecordHolder final : public IPersistent {
public:
    void Load(DataGame& data) override { handed = data; }
    void Save(DataGame& data) override {
        data.progress = handed.progress;
        data.timeRewards = handed.timeRewards;
        data.buffs = handed.buffs;
    }
    DataGame handed;
};

struct BadValue {
    const char* name;
    std::function<void(DataGame&)> damage;  // what the damage changed in a good state
    std::function<void(DataGame&)> taken;   // what the game takes instead, from the good state
    std::vector<std::string> logged;        // the log lines after "Saved value not taken: "
};

void PrintTo(const BadValue& value, std::ostream* out) {
    *out << value.name;
}

DataGame GoodState() {
    DataGame g = test::TypicalState();
    DataBuff jump;
    jump.type = EnumBuffType::BUFF3;
    jump.level = 4;
    g.buffs.buffs.push_back(jump);
    g.timeRewards.daily.lastEntryTime = "12/23/2026 11:25:13";  // the invariant pattern
    return g;
}

class SavedValueCheckTest : public ::testing::TestWithParam<BadValue> {
protected:
    test::TempDir dir;
    std::unique_ptr<engine::World> world = test::MakeWorld(dir.path());
    test::ItemCatalog catalog;
    Inventory inventory{catalog.Lookup()};
    RecordHolder records;

    std::unique_ptr<GameData> NewGameData() {
        auto data = std::make_unique<GameData>(SaveFile(), "0.01.2", *world);
        data->RegisterPersistentStructures({&records, &inventory});
        return data;
    }
    std::string SaveFile() const { return dir.File("game.dat"); }
    // The state as the holders took it: the records as handed out, the inventory as it saves.
    DataGame Taken() {
        DataGame g = records.handed;
        inventory.Save(g);
        return g;
    }
};

TEST_P(SavedValueCheckTest, IsNotTakenAndTheFileIsKeptBeside) {
    DataGame state = GoodState();
    GetParam().damage(state);
    ASSERT_TRUE(
        Persister::SaveToFile(test::SaveOf(state), SaveFile(), Extensions::Reverse(test::kDeviceId))
            .IsOk());
    const auto before = test::ReadBytes(SaveFile());

    engine::test::LogCapture log;
    auto data = NewGameData();
    const LoadOrCreateResult r = data->TryLoadOrCreateNew();
    ASSERT_EQ(r.Status, LoadOrCreateStatus::LOAD) << r.PersistError.ToString();

    DataGame expected = GoodState();
    GetParam().taken(expected);
    DataGame taken = Taken();
    taken.extId = expected.extId;  // identity and name belong to the game data
    taken.player = expected.player;
    EXPECT_EQ(taken, expected);

    size_t refusals = 0;
    for (const auto& line : log.lines()) {
        refusals += line.text.find("Saved value not taken: ") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(refusals, GetParam().logged.size());
    for (const std::string& line : GetParam().logged) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Saved value not taken: " + line))
            << line;
    }

    EXPECT_NE(r.KeptCopy.find("game.dat.repaired-"), std::string::npos) << r.KeptCopy;
    ASSERT_TRUE(data->SaveLocal().IsOk());
    EXPECT_EQ(test::ReadBytes(r.KeptCopy), before);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    GameData, SavedValueCheckTest,
    ::testing::Values(
        BadValue{"BuffTypeFive",
                 [](DataGame& g) { g.buffs.buffs[0].type = EnumBuffType(5); },
                 [](DataGame& g) { g.buffs.buffs.erase(g.buffs.buffs.begin()); },
                 {"buffs.buffs[0].type = 5 (not a buff type); dropped"}},
        BadValue{"BuffTypeNegative",
                 [](DataGame& g) { g.buffs.buffs[1].type = EnumBuffType(-3); },
                 [](DataGame& g) { g.buffs.buffs.pop_back(); },
                 {"buffs.buffs[1].type = -3 (not a buff type); dropped"}},
        BadValue{"BuffLevelAbsurd",
                 [](DataGame& g) { g.buffs.buffs[1].level = 4000000004U; },
                 [](DataGame& g) { g.buffs.buffs.pop_back(); },
                 {"buffs.buffs[1].level = 4000000004 (more than 10000); dropped"}},
        BadValue{"DailyTimeNoMonth",
                 [](DataGame& g) { g.timeRewards.daily.lastEntryTime = "13/23/2026 11:25:13"; },
                 [](DataGame& g) { g.timeRewards.daily.lastEntryTime = ""; },
                 {"timeRewards.daily.lastEntryTime = \"13/23/2026 11:25:13\" (not a time); "
                  "reset to \"\""}},
        BadValue{"NextRewardTimeFlipped",
                 [](DataGame& g) { g.timeRewards.daily.nextRewardTime = "2026-12-24T00:00:p0Z"; },
                 [](DataGame& g) { g.timeRewards.daily.nextRewardTime = ""; },
                 {"timeRewards.daily.nextRewardTime = \"2026-12-24T00:00:p0Z\" (not a time); "
                  "reset to \"\""}},
        BadValue{"OfflineTimeNoDay",
                 [](DataGame& g) { g.timeRewards.offline.lastEntryTime = "2026-02-29T10:00:00Z"; },
                 [](DataGame& g) { g.timeRewards.offline.lastEntryTime = ""; },
                 {"timeRewards.offline.lastEntryTime = \"2026-02-29T10:00:00Z\" (not a time); "
                  "reset to \"\""}},
        BadValue{"DayIndexAbsurd",
                 [](DataGame& g) { g.timeRewards.daily.dayIndex = 1u << 30; },
                 [](DataGame& g) { g.timeRewards.daily.dayIndex = 0; },
                 {"timeRewards.daily.dayIndex = 1073741824 (more than 10000); reset to 0"}},
        BadValue{"CompletedAbsurd",
                 [](DataGame& g) { g.progress.completed = 2147483685U; },
                 [](DataGame& g) { g.progress.completed = 0; },
                 {"progress.completed = 2147483685 (more than 1000000); reset to 0"}},
        BadValue{"LevelIdNegative",
                 [](DataGame& g) { g.progress.sequence[3] = static_cast<uint32_t>(-22); },
                 [](DataGame& g) { g.progress.sequence.erase(g.progress.sequence.begin() + 3); },
                 {"progress.sequence[3] = 4294967274 (more than 2147483647); dropped"}},
        BadValue{"RewardItemNegative",
                 [](DataGame& g) { g.progress.levelReward.itemId = 4294967295U; },
                 [](DataGame& g) { g.progress.levelReward.itemId = 0; },
                 {"progress.levelReward.itemId = 4294967295 (more than 2147483647); reset to 0"}},
        BadValue{"PositionPastTheSequence",
                 [](DataGame& g) { g.progress.position = 40; },
                 [](DataGame& g) { g.progress.position = 0; },
                 {"progress.position = 40 (not below the sequence's length 40); reset to 0"}},
        BadValue{"RewardProgressNotANumber",
                 [](DataGame& g) { g.progress.levelReward.progress = kNaN; },
                 [](DataGame& g) { g.progress.levelReward.progress = 0.0F; },
                 {"progress.levelReward.progress = nan (not from 0 to 100); reset to 0"}},
        BadValue{"RewardProgressOver100",
                 [](DataGame& g) { g.progress.levelReward.progress = 4096.75F; },
                 [](DataGame& g) { g.progress.levelReward.progress = 0.0F; },
                 {"progress.levelReward.progress = 4096.75 (not from 0 to 100); reset to 0"}},
        BadValue{"CoinsWrappedBelowZero",
                 [](DataGame& g) { g.inventory.purchased[0].amount = 4294967291U; },
                 [](DataGame& g) { g.inventory.purchased[0].amount = 0; },
                 {"inventory.purchased[0].amount = 4294967291 (more than 2147483647); reset to 0"}},
        BadValue{"ItemNotConfigured",
                 [](DataGame& g) { g.inventory.purchased[2].protoId = kSkinA ^ 0x40000U; },
                 [](DataGame& g) {
                     g.inventory.purchased.erase(g.inventory.purchased.begin() + 2);
                     g.inventory.equipped.erase(g.inventory.equipped.begin());
                 },
                 {"inventory.purchased[2].protoId = 263145 (Invalid config: 263145); dropped",
                  // The skin it was is no longer owned, so it is no longer worn either.
                  "inventory.equipped[0].protoId = 1001 (not purchased); dropped"}},
        BadValue{"EquippedNotPurchased",
                 [](DataGame& g) { g.inventory.equipped[0].protoId = kSkinB; },
                 [](DataGame& g) { g.inventory.equipped.erase(g.inventory.equipped.begin()); },
                 {"inventory.equipped[0].protoId = 1002 (not purchased); dropped"}},
        BadValue{"EquippedWithoutASlot",
                 [](DataGame& g) {
                     g.inventory.purchased.push_back(Item(1, kBadge));
                     g.inventory.equipped.push_back(Item(1, kBadge));
                 },
                 [](DataGame& g) { g.inventory.purchased.push_back(Item(1, kBadge)); },
                 {"inventory.equipped[2].protoId = 1004 (has no slot); dropped"}},
        BadValue{"TwoInOneSlot",
                 [](DataGame& g) {
                     g.inventory.purchased.push_back(Item(1, kSkinB));
                     g.inventory.equipped.push_back(Item(1, kSkinB));
                 },
                 [](DataGame& g) { g.inventory.purchased.push_back(Item(1, kSkinB)); },
                 {"inventory.equipped[2].protoId = 1002 (its slot is taken by item 1001); "
                  "dropped"}}),
    [](const ::testing::TestParamInfo<BadValue>& info) { return std::string(info.param.name); });

TEST(SavedValueCheck, AGoodStateIsTakenWholeAndNothingIsKept) {
    test::TempDir dir;
    auto world = test::MakeWorld(dir.path());
    test::ItemCatalog catalog;
    Inventory inventory{catalog.Lookup()};
    RecordHolder records;
    DataGame state = GoodState();
    state.progress.levelReward.progress = 100.0F;
    state.timeRewards.offline.lastEntryTime = "";  // never set: not a damaged time
    state.progress.sequence.clear();
    state.progress.position = 0;
    ASSERT_TRUE(Persister::SaveToFile(test::SaveOf(state), dir.File("game.dat"),
                                      Extensions::Reverse(test::kDeviceId))
                    .IsOk());
    engine::test::LogCapture log;
    GameData data(dir.File("game.dat"), "0.01.2", *world);
    data.RegisterPersistentStructures({&records, &inventory});
    const LoadOrCreateResult r = data.TryLoadOrCreateNew();
    EXPECT_EQ(r.Status, LoadOrCreateStatus::LOAD);
    EXPECT_EQ(records.handed, state);
    EXPECT_EQ(inventory.Purchased().size(), state.inventory.purchased.size());
    EXPECT_EQ(inventory.Equipped().size(), state.inventory.equipped.size());
    EXPECT_EQ(log.CountErrors(), 0U);
    EXPECT_EQ(r.KeptCopy, "");
    EXPECT_TRUE(KeptSaves::List(dir.File("game.dat")).empty());
}

// The remote record is handed to no holder, but every save writes it back: it is checked too.
TEST_F(SavedValueCheckTest, TheRemoteRecordIsCheckedToo) {
    DataGame remote = GoodState();
    remote.buffs.buffs[0].type = EnumBuffType(9);
    remote.timeRewards.offline.lastEntryTime = "2026-12-23T11:25:1\x83Z";
    ASSERT_TRUE(Persister::SaveToFile(test::SaveOf(GoodState(), remote), SaveFile(),
                                      Extensions::Reverse(test::kDeviceId))
                    .IsOk());
    engine::test::LogCapture log;
    auto data = NewGameData();
    const LoadOrCreateResult r = data->TryLoadOrCreateNew();
    ASSERT_EQ(r.Status, LoadOrCreateStatus::LOAD);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Saved value not taken: remote.buffs.buffs[0].type = 9 (not a buff "
                             "type); dropped"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Saved value not taken: remote.timeRewards.offline.lastEntryTime"));
    EXPECT_NE(r.KeptCopy, "");
    ASSERT_TRUE(data->SaveLocal().IsOk());
    DataSave written;
    ASSERT_TRUE(
        Persister::LoadFromFile(written, SaveFile(), Extensions::Reverse(test::kDeviceId)).IsOk());
    DataGame expected = GoodState();
    expected.buffs.buffs.erase(expected.buffs.buffs.begin());
    expected.timeRewards.offline.lastEntryTime = "";
    EXPECT_EQ(written.remote, expected);
}

// Without a checksum, damage can decode into another state: about 7 % of the single-bit flips
// of a typical save did, many of them with values no play produces. With the checks, no flip
// gives the holders another state: each is refused as a whole, or loads with what it changed
// refused, and either way the file is kept beside. Only a flip in the last cipher block can pass,
// changing the end of the remote record inside its domains (garbled, the tail can end the record
// early, and what follows is padding to the reader); the remote record is never acted on.
// One bit of every byte is flipped, each bit position in turn: a flip garbles its whole cipher
// block and one bit of the next, so every block is garbled sixteen ways.
TEST_F(SavedValueCheckTest, NoSingleBitFlipOfATypicalSavePassesAsAnotherState) {
    const DataSave original = test::SaveOf(GoodState(), test::TypicalState(2));
    ASSERT_TRUE(
        Persister::SaveToFile(original, SaveFile(), Extensions::Reverse(test::kDeviceId)).IsOk());
    const auto bytes = test::ReadBytes(SaveFile());
    engine::test::LogCapture quiet;
    // Hundreds of kept copies: flushing each to the device would only make the test slow.
    struct UnsyncedOps : SaveFileOps {
        int Fsync(int /*fd*/) override { return 0; }
    } unsynced;
    int refused = 0;
    int repaired = 0;
    std::vector<size_t> passed;  // flips that changed the remote record unseen
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto flipped = bytes;
        flipped[i] ^= static_cast<uint8_t>(1U << (i % 8));
        test::WriteBytes(SaveFile(), flipped);
        for (const std::string& kept : KeptSaves::List(SaveFile())) {
            std::filesystem::remove(kept);
        }
        auto data = NewGameData();
        data->SetFileOps(unsynced);
        const LoadOrCreateResult r = data->TryLoadOrCreateNew();
        if (!r.KeptCopy.empty()) {
            (r.Status == LoadOrCreateStatus::NEW ? refused : repaired) += 1;
            continue;
        }
        ASSERT_EQ(r.Status, LoadOrCreateStatus::LOAD) << "byte " << i;
        DataGame taken = Taken();
        taken.extId = data->ExtID();
        taken.player = original.local.player;
        EXPECT_EQ(taken, original.local) << "byte " << i << " passed as another state";
        if (!(data->LastSave().remote == original.remote)) {
            passed.push_back(i);
        }
    }
    EXPECT_GT(repaired, 0);
    EXPECT_GT(refused, repaired);
    const size_t lastBlock = bytes.size() - 16;
    for (const size_t i : passed) {
        EXPECT_GE(i, lastBlock) << ::testing::PrintToString(passed);
    }
}

TEST(SavedValueCheck, SavedTimesAreRealDaysAndTimesInEitherForm) {
    for (const char* good :
         {"12/23/2026 11:25:13", "02/29/2024 00:00:00", "01/01/0001 23:59:59",
          "2026-12-23T11:25:13Z", "2026-12-23T11:25:13", "2000-02-29T12:00:00Z"}) {
        EXPECT_TRUE(SavedStateCheck::IsSavedTime(good)) << good;
    }
    for (const char* bad :
         {"", "02/29/2026 10:00:00", "02/29/1900 10:00:00", "04/31/2026 10:00:00",
          "12/23/2026 24:00:00", "12/23/2026 11:60:13", "12/23/2026 11:25:60", "00/10/2026 1:2:3",
          "12/23/2026 11:25:13 ", "12-23-2026 11:25:13", "2026-12-23 11:25:13",
          "2026-12-23T11:25:13+01", "2026-00-23T11:25:13Z", "0000-12-23T11:25:13Z",
          "2026-12-23T11:25:1\xB3Z", "+026-12-23T11:25:13Z"}) {
        EXPECT_FALSE(SavedStateCheck::IsSavedTime(bad)) << bad;
    }
}

}  // namespace
}  // namespace game
