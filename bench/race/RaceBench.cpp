// One whole level raced headless, and one racer's probe. The race reports simulated seconds
// per wall-clock second as "sim_per_wall" (1000 means a thousand times real time).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "game/core/GameWorld.h"
#include "game/race/CharacterMovement.h"
#include "game/core/GameRace.h"

namespace {

// The game's headless world over the shipped resources, as a headless race builds it.
game::GameWorldOptions RaceOptions() {
    game::GameWorldOptions options;
    options.resourcesDir = std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources";
    return options;
}

void BM_HeadlessRace(benchmark::State& state) {
    game::GameWorld race(RaceOptions());
    const auto level = static_cast<uint32_t>(state.range(0));
    double simulated = 0.0;
    for (auto _ : state) {
        const game::RaceReport report = game::RunHeadlessRace(race.world(), level, true);
        simulated += report.simulatedSeconds;
        benchmark::DoNotOptimize(report);
    }
    state.counters["sim_per_wall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["sim_seconds"] =
        benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessRace)->Arg(3)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_RacerProbe(benchmark::State& state) {
    game::GameWorld race(RaceOptions());
    engine::World& world = race.world();
    const engine::Template* level = race.resources().FindTemplate("Levels/Level12");
    race.resources().Instantiate(world, *level);
    world.Step(1.0F / 60.0F);
    auto* player = world.Find("Level12/Player");
    auto* movement = player->GetComponent<game::CharacterMovement>();
    for (auto _ : state) {
        movement->Probe();
        benchmark::DoNotOptimize(movement->probe());
    }
}
BENCHMARK(BM_RacerProbe);

}  // namespace
