// What a frame's routine stage costs per routine, and what stopping one by its handle costs,
// as the number of live routines grows: both should stay flat.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"

namespace {

class Host : public engine::Component {};

engine::Routine Forever() {
    for (;;) {
        co_await engine::NextFrame{};
    }
}

void BM_RoutineStagePerRoutine(benchmark::State& state) {
    engine::World world;
    Host& host = world.CreateGameObject("Host").AddComponent<Host>();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        host.StartRoutine(Forever());
    }
    for (auto _ : state) {
        world.Step(1.0F / 60.0F);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutineStagePerRoutine)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

void BM_StopAndRestartByHandle(benchmark::State& state) {
    engine::World world;
    Host& host = world.CreateGameObject("Host").AddComponent<Host>();
    std::vector<engine::RoutineHandle> handles;
    for (int64_t i = 0; i < state.range(0); ++i) {
        handles.push_back(host.StartRoutine(Forever()));
    }
    size_t next = 0;
    for (auto _ : state) {
        // The oldest routine goes and a new one takes its place at the back of the order.
        world.StopRoutine(handles[next]);
        handles[next] = host.StartRoutine(Forever());
        next = (next + 1) % handles.size();
    }
}
BENCHMARK(BM_StopAndRestartByHandle)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
