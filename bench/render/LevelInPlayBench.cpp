// A shipped level raced in a GL window at the phone's 720x1280, as varnolt-levelshot shows it,
// on whatever GL the display gives (Mesa's llvmpipe under Xvfb). Every frame is timed on its
// own, so the counters give the median and the 99th percentile frame (milliseconds) beside
// the mean Google Benchmark reports; drawCalls is the mean per frame. The label names the GL
// renderer; llvmpipeThreads is how many threads Mesa's llvmpipe rasterises on, LP_NUM_THREADS
// when set, else one per CPU up to its limit of 16. This benchmark sets neither.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderServer.h"
#include "tools/levelshot/LevelInPlay.h"

namespace {

constexpr engine::WindowSize kPhone{720, 1280};
// Past the start line, so the racers run and the camera has found its place.
constexpr int kWarmUpFrames = 30;

using Clock = std::chrono::steady_clock;

std::filesystem::path Resources() {
    return std::filesystem::path(VARNOLT_BINARY_DIR) / "resources";
}

std::unique_ptr<levelshot::LevelInPlay> Open(benchmark::State& state) {
    try {
        return std::make_unique<levelshot::LevelInPlay>(
            Resources(), static_cast<uint32_t>(state.range(0)), kPhone);
    } catch (const engine::RenderError& e) {
        state.SkipWithError((std::string("no GL display: ") + e.what()).c_str());
    }
    return nullptr;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    const auto at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at];
}

double LlvmpipeThreads() {
    if (const char* set = std::getenv("LP_NUM_THREADS")) {
        return std::atof(set);
    }
    return std::min(16U, std::thread::hardware_concurrency());
}

class FrameTimes {
public:
    explicit FrameTimes(benchmark::State& state) { _ms.reserve(state.max_iterations); }

    void Add(Clock::duration frame, int drawCalls) {
        _ms.push_back(std::chrono::duration<double, std::milli>(frame).count());
        _drawCalls += drawCalls;
    }

    void Report(benchmark::State& state, const engine::RenderServer& render) const {
        state.counters["median_ms"] = Percentile(_ms, 0.5);
        state.counters["p99_ms"] = Percentile(_ms, 0.99);
        state.counters["max_ms"] = Percentile(_ms, 1.0);
        state.counters["drawCalls"] =
            _ms.empty() ? 0.0 : static_cast<double>(_drawCalls) / static_cast<double>(_ms.size());
        state.counters["width"] = render.windowSize().width;
        state.counters["height"] = render.windowSize().height;
        state.counters["llvmpipeThreads"] = LlvmpipeThreads();
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        state.SetLabel(renderer != nullptr ? renderer : "unknown GL");
    }

private:
    std::vector<double> _ms;
    int64_t _drawCalls = 0;
};

// The whole frame a player waits for: the race's logic, physics and the GL frame with its swap.
// A level that ends before the iterations do starts again, untimed.
void BM_LevelInPlayFrame(benchmark::State& state) {
    auto level = Open(state);
    if (!level) {
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        level->Step();
    }
    FrameTimes times(state);
    for (auto _ : state) {
        if (level->over()) {
            level.reset();
            level = Open(state);
            for (int i = 0; i < kWarmUpFrames; ++i) {
                level->Step();
            }
        }
        const Clock::time_point start = Clock::now();
        level->Step();
        const Clock::duration took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        times.Add(took, level->render().lastFrame().drawCalls);
    }
    times.Report(state, level->render());
}
BENCHMARK(BM_LevelInPlayFrame)
    ->Arg(6)
    ->Arg(12)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The GL frame alone, drawn again and again over one moment of the race (frame 240).
void BM_LevelInPlayRenderOnly(benchmark::State& state) {
    auto level = Open(state);
    if (!level) {
        return;
    }
    for (int i = 0; i < 240 && !level->over(); ++i) {
        level->Step();
    }
    engine::RenderServer& render = level->render();
    FrameTimes times(state);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        render.OnRender(level->world());
        const Clock::duration took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        times.Add(took, render.lastFrame().drawCalls);
    }
    times.Report(state, render);
}
BENCHMARK(BM_LevelInPlayRenderOnly)
    ->Arg(6)
    ->Arg(12)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From nothing to the level's first drawn frame: the window and its context, the shaders, the
// game's scenes, the level's template and its first frames up to the start of the race.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto level = Open(state);
        if (!level) {
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        benchmark::DoNotOptimize(level->render().framesDrawn());
    }
}
BENCHMARK(BM_StartUpToFirstFrame)
    ->Arg(6)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
