// The whole balance of the shipped catalogue: every level's reaction window by bisection, its
// stranding checks and the races with no delay and with no switches, in one world. Reports the
// races run per wall-clock second as "levels_per_wall".
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/Resources.h"
#include "game/core/GameRace.h"
#include "game/core/GameWorld.h"
#include "tools/balance/Balance.h"

namespace {

void BM_BalanceOfTheCatalogue(benchmark::State& state) {
    game::GameWorldOptions options;
    options.resourcesDir = std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources";
    game::GameWorld race(std::move(options));
    const std::vector<uint32_t> ids = game::LevelIds(race.resources());
    double levels = 0;
    for (auto _ : state) {
        for (const uint32_t id : ids) {
            benchmark::DoNotOptimize(balance::MeasureLevel(race.world(), id, {}));
        }
        levels += static_cast<double>(ids.size());
    }
    state.counters["levels_per_wall"] = benchmark::Counter(levels, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BalanceOfTheCatalogue)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
