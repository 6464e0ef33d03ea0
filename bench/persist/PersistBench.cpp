// Saving and loading a typical player state through the save file store, with the derived key
// kept in the cache (as the game runs: one password for the whole run) and derived afresh for
// every operation (the cost the cache removes).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/autogen/DataRecords.h"
#include "game/persist/AES.h"
#include "game/persist/Persister.h"

namespace {

using game::DataGame;
using game::DataItem;
using game::DataSave;

// Both parameters are uint32_t, so swapped arguments would compile unnoticed: the amount comes
// first, then the id.
DataItem Item(uint32_t amount, uint32_t protoId) {
    DataItem d;
    d.amount = amount;
    d.protoId = protoId;
    return d;
}

// Balances, a handful of skins, a level sequence, rewards and buffs: a player some weeks in.
DataSave TypicalSave() {
    DataGame g;
    g.extId = "a1b2c3d4-e5f6-4711-8899-aabbccddeeff";
    g.player.id = 4242;
    g.inventory.purchased = {Item(1350, 166039439U), Item(3, 49554996U)};
    for (uint32_t i = 0; i < 12; ++i) {
        // Ids 1000 to 1011, which include the two equipped items (1003 and 1007) and the level
        // reward (1011) set below.
        g.inventory.purchased.push_back(Item(1, 1000 + i));
    }
    g.inventory.equipped = {Item(1, 1003), Item(1, 1007)};
    g.progress.completed = 137;
    g.progress.position = 12;
    for (uint32_t i = 0; i < 50; ++i) {
        // Ids stay within 100 to 122 and repeat after 23 steps: i = 3 gives 121, and i = 4 wraps
        // round to 105.
        g.progress.sequence.push_back(100 + (i * 7) % 23);
    }
    g.progress.levelReward.itemId = 1011;
    g.progress.levelReward.progress = 0.75F;
    g.timeRewards.offline.lastEntryTime = "2026-12-23T11:25:13Z";
    g.timeRewards.daily.nextRewardTime = "2026-12-24T00:00:00Z";
    g.timeRewards.daily.lastEntryTime = "2026-12-23T11:25:13Z";
    g.timeRewards.daily.dayIndex = 3;
    for (auto type : {game::EnumBuffType::BUFF1, game::EnumBuffType::BUFF2}) {
        game::DataBuff b;
        b.type = type;
        b.level = 2;
        g.buffs.buffs.push_back(b);
    }
    DataSave s;
    s.local = g;
    s.remote = g;
    return s;
}

const std::string kSecret = "4a1734670a9904df2a715134b3cf02";

// The process id in the directory name keeps benchmark processes running at the same time off each
// other's file. The directory is created again on each call because the benchmarks delete it when
// they finish.
std::string BenchFile() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("varnolt-bench-persist-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / "game.dat").string();
}

void SaveToFile(benchmark::State& state, bool cacheKey) {
    const DataSave save = TypicalSave();
    const std::string file = BenchFile();
    // Drops any key left by an earlier benchmark, so the run order does not matter. With cacheKey
    // set, only the first iteration then has to derive the key.
    game::AES::ClearKeyCache();
    int64_t bytes = 0;
    for (auto _ : state) {
        if (!cacheKey) {
            game::AES::ClearKeyCache();
        }
        const game::PersistError r = game::Persister::SaveToFile(save, file, kSecret);
        if (!r.IsOk()) {
            state.SkipWithError(r.ToString().c_str());
            // SkipWithError only marks the run as failed and does not leave the loop, so the break
            // is needed. The cleanup below still runs.
            break;
        }
        bytes = r.Bytes;
    }
    state.counters["plain_bytes"] = static_cast<double>(bytes);
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}

void LoadFromFile(benchmark::State& state, bool cacheKey) {
    const std::string file = BenchFile();
    if (!game::Persister::SaveToFile(TypicalSave(), file, kSecret).IsOk()) {
        state.SkipWithError("could not write the save to load");
        return;
    }
    // The save that prepared the file used the same password, so its key could still be cached;
    // clearing it makes both variants start alike.
    game::AES::ClearKeyCache();
    for (auto _ : state) {
        if (!cacheKey) {
            game::AES::ClearKeyCache();
        }
        // A new record each round means every load fills an empty save; building and destroying it
        // is part of the measured time.
        DataSave loaded;
        const game::PersistError r = game::Persister::LoadFromFile(loaded, file, kSecret);
        if (!r.IsOk()) {
            state.SkipWithError(r.ToString().c_str());
            break;
        }
        benchmark::DoNotOptimize(loaded);
    }
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}

void BM_SaveToFile_CachedKey(benchmark::State& s) {
    SaveToFile(s, true);
}
// Differs from the cached variant only in clearing the key cache before each save, so the gap
// between the two shows what the cache is worth.
void BM_SaveToFile_DerivedKey(benchmark::State& s) {
    SaveToFile(s, false);
}
void BM_LoadFromFile_CachedKey(benchmark::State& s) {
    LoadFromFile(s, true);
}
void BM_LoadFromFile_DerivedKey(benchmark::State& s) {
    LoadFromFile(s, false);
}

// The key derivation alone: what each uncached operation pays on top.
void BM_DeriveKey(benchmark::State& state) {
    const std::string_view salt = game::AES::SaltKey;
    // A view of the salt's characters as bytes, without a copy; it is built outside the loop so
    // that only DeriveKey is timed.
    const std::span<const uint8_t> saltBytes(reinterpret_cast<const uint8_t*>(salt.data()),
                                             salt.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::AES::DeriveKey(kSecret, saltBytes));
    }
}

BENCHMARK(BM_SaveToFile_CachedKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveToFile_DerivedKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFromFile_CachedKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFromFile_DerivedKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeriveKey)->Unit(benchmark::kMicrosecond);

}  // namespace
