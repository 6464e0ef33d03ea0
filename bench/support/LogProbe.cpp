// Logs at every level from inside a benchmark, as saves and loads do, so a test can see what
// the shared benchmark entry point lets through.

#include <benchmark/benchmark.h>

#include "engine/platform/EngineLog.h"

namespace {

void BM_LogEveryLevel(benchmark::State& state) {
    for (auto _ : state) {
        engine::EngineLog::Info("probe info");
        engine::EngineLog::Warning("probe warning");
        engine::EngineLog::Error("probe error");
    }
}
BENCHMARK(BM_LogEveryLevel)->Iterations(3);

}  // namespace
