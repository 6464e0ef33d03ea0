// Loading a large bundle (only the entry table is read) and decoding LZ4 entries.
//
//   build/bench/bench_configs

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/EngineLog.h"
#include "game/configs/BundleWriter.h"
#include "game/configs/Configs.h"
#include "game/meta/MemoryStream.h"

namespace {

using game::BundleWriter;
using game::ConfEntry;
using game::Configs;

// Called first in each benchmark here, so that messages below Warning add no output or time to the
// measured loops.
void QuietLog() {
    engine::EngineLog::SetMinimumLevel(engine::LogLevel::Warning);
}

// A bundle of count small records with distinct ids, strids and paths: for 10000 skins the ids run
// from 1000 to 10999.
std::vector<uint8_t> SkinBundle(int count) {
    BundleWriter writer;
    for (int i = 0; i < count; ++i) {
        game::ConfSkin skin;
        skin.id = static_cast<uint32_t>(1000 + i);
        skin.strid = "@items/skins/skin_" + std::to_string(i);
        skin.path = "Skins/Skin" + std::to_string(i);
        writer.AddRecord(skin);
    }
    return writer.Build(1);
}

// count level catalogues of 200 levels each, stored in format.
std::vector<uint8_t> LevelsBundle(int count, uint32_t format) {
    BundleWriter writer;
    for (int i = 0; i < count; ++i) {
        game::ConfGameLevels levels;
        levels.id = static_cast<uint32_t>(1 + i);
        for (uint32_t l = 0; l < 200; ++l) {
            // The values cycle through 3 to 12: l = 0 gives 3, l = 9 gives 12 and l = 10 gives 3
            // again. With the level type repeating every four levels, the record is regular data
            // that suits compression.
            levels.original.push_back(3 + l % 10);
            game::ConfLevelData data;
            data.levelID = l + 1;
            data.levelType = static_cast<game::EnumLevelType>(l % 4);
            levels.levels.push_back(data);
        }
        writer.AddRecord(levels, format);
    }
    return writer.Build(1);
}

void BM_Load10000Entries(benchmark::State& state) {
    QuietLog();
    const std::vector<uint8_t> bundle = SkinBundle(10000);
    std::unique_ptr<Configs> configs;
    for (auto _ : state) {
        // Freeing the previous configuration and copying the bytes are not the load.
        state.PauseTiming();
        configs = std::make_unique<Configs>();
        auto stream = std::make_unique<metagen::MemoryStream>(bundle);
        state.ResumeTiming();
        configs->Load(std::move(stream));
        benchmark::DoNotOptimize(configs->Count());
    }
    // Must stay equal to the count given to SkinBundle above, or the items per second come out
    // wrong.
    state.SetItemsProcessed(state.iterations() * 10000);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bundle.size()));
}
BENCHMARK(BM_Load10000Entries)->Unit(benchmark::kMicrosecond);

// Decompression alone: the record bytes of one LZ4 entry.
void BM_ResolveLz4Bytes(benchmark::State& state) {
    QuietLog();
    Configs configs;
    configs.Load(std::make_unique<metagen::MemoryStream>(LevelsBundle(1, ConfEntry::FMT_LZ4)));
    // A reference into configs, which must therefore outlive the loop; the bundle holds a single
    // record, so index 0 is the only one.
    const ConfEntry& entry = configs[0];
    // Kept outside the loop because the byte rate after it uses the size of the resolved bytes,
    // not the size of the entry as stored in the bundle.
    size_t n = 0;
    for (auto _ : state) {
        n = configs.ResolveToBin(entry).size();
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_ResolveLz4Bytes);

// Decoding whole records on first use, LZ4 (arg 1) against plain (arg 0) entries.
void BM_ResolveRecords(benchmark::State& state) {
    QuietLog();
    const uint32_t format = state.range(0) == 1 ? ConfEntry::FMT_LZ4 : ConfEntry::FMT_BIN;
    const std::vector<uint8_t> bundle = LevelsBundle(100, format);
    std::unique_ptr<Configs> configs;
    for (auto _ : state) {
        state.PauseTiming();
        // A new Configs for each iteration makes every At below a first use. Building and loading
        // it happen while the timer is paused, so only the decoding counts.
        configs = std::make_unique<Configs>();
        configs->Load(std::make_unique<metagen::MemoryStream>(bundle));
        state.ResumeTiming();
        for (int i = 0; i < configs->Count(); ++i) {
            benchmark::DoNotOptimize(configs->At(i));
        }
    }
    // An item is one catalogue record, matching the 100 asked of LevelsBundle. Each holds 200
    // levels, so an iteration decodes 20000 levels but counts 100 items.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ResolveRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
