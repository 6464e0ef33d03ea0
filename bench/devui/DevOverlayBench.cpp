// What the developer overlay costs a frame: a shipped level raced in a GL window at the phone's
// 720x1280 (as bench_level_in_play races it) with the overlay absent, made but hidden, and
// shown. Hidden it should cost nothing beyond its frame timing probes; shown is for scale.
// The counters give the median and 99th percentile frame in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/devui/DevOverlay.h"
#include "engine/render/GlRenderServer.h"
#include "game/core/GameWorld.h"
#include "tools/levelshot/LevelInPlay.h"

namespace {

constexpr engine::WindowSize kPhone{720, 1280};
constexpr int kWarmUpFrames = 30;
constexpr uint32_t kLevel = 6;

using Clock = std::chrono::steady_clock;

enum Overlay : int64_t { kAbsent = 0, kHidden = 1, kShown = 2 };

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    const auto at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at];
}

// The level with the overlay as asked; the overlay goes before the level's window.
struct Run {
    std::unique_ptr<levelshot::LevelInPlay> level;
    std::unique_ptr<engine::DevOverlay> overlay;

    ~Run() { overlay.reset(); }

    bool Open(benchmark::State& state) {
        overlay.reset();
        level.reset();
        try {
            level = std::make_unique<levelshot::LevelInPlay>(
                std::filesystem::path(VARNOLT_BINARY_DIR) / "resources", kLevel, kPhone);
        } catch (const engine::RenderError& e) {
            state.SkipWithError((std::string("no GL display: ") + e.what()).c_str());
            return false;
        }
        if (state.range(0) != kAbsent) {
            auto& window = dynamic_cast<engine::GlRenderServer&>(level->render());
            overlay = std::make_unique<engine::DevOverlay>(window, level->world(),
                                                           level->game().registry());
            overlay->SetVisible(state.range(0) == kShown);
        }
        for (int i = 0; i < kWarmUpFrames; ++i) {
            level->Step();
        }
        return true;
    }
};

void BM_LevelFrameWithOverlay(benchmark::State& state) {
    Run run;
    if (!run.Open(state)) {
        return;
    }
    std::vector<double> ms;
    ms.reserve(state.max_iterations);
    for (auto _ : state) {
        if (run.level->over() && !run.Open(state)) {
            return;
        }
        const Clock::time_point start = Clock::now();
        run.level->Step();
        const Clock::duration took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        ms.push_back(std::chrono::duration<double, std::milli>(took).count());
    }
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
}
BENCHMARK(BM_LevelFrameWithOverlay)
    ->ArgName("overlay_absent0_hidden1_shown2")
    ->Arg(kAbsent)
    ->Arg(kHidden)
    ->Arg(kShown)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The hidden overlay's own share of a frame, alone: its call from the GL back end.
void BM_HiddenOverlayDraw(benchmark::State& state) {
    Run run;
    if (!run.Open(state)) {
        return;
    }
    const engine::WindowSize size = run.level->render().windowSize();
    for (auto _ : state) {
        run.overlay->DrawOverlay(run.level->world(), size);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HiddenOverlayDraw)->Arg(kHidden);

// The rest of what a hidden overlay costs: the frame timing probes it puts into the world,
// here around the frame of a world that does nothing else (0: no probes, 1: probes idle, as
// while the overlay is hidden, 2: probes recording, as while it shows).
void BM_EmptyWorldFrameWithTimingProbes(benchmark::State& state) {
    engine::World world;
    std::unique_ptr<engine::FrameTimings> timings;
    if (state.range(0) != 0) {
        timings = std::make_unique<engine::FrameTimings>(world, nullptr);
        timings->SetRecording(state.range(0) == 2);
    }
    for (auto _ : state) {
        world.Step(world.time().fixedDeltaTime);
    }
}
BENCHMARK(BM_EmptyWorldFrameWithTimingProbes)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
