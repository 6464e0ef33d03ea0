// The entry point of every benchmark program. Saves and loads log a line each, and a benchmark
// repeats them tens of thousands of times, so the log keeps to errors here: the result tables
// stay readable and the timings do not include writing to the terminal.

#include <benchmark/benchmark.h>

#include "engine/platform/EngineLog.h"

int main(int argc, char** argv) {
    engine::EngineLog::SetMinimumLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
