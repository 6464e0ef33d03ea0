// A hundred levels played headless through the screens by the autopilot, as
// `varnolt --autoplay 100 --headless` plays them. "sim_per_wall" is the game's simulated
// seconds (racing, result screens, start-up) per wall-clock second; "race_sim_per_wall" counts
// only the races.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <ostream>
#include <sstream>

#include "app/Autoplay.h"
#include "app/GameHost.h"
#include "engine/platform/Paths.h"

namespace {

void BM_Autoplay(benchmark::State& state) {
    const auto levels = static_cast<int>(state.range(0));
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "varnolt-bench-autoplay";
    double simulated = 0;
    double racing = 0;
    int errors = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        app::HostOptions options;
        options.world.headless = true;
        options.world.resourcesDir = std::filesystem::path(VARNOLT_BINARY_DIR) / "resources";
        options.world.paths = engine::Paths::InDirectory(data);
        std::ostringstream lines;
        state.ResumeTiming();
        {
            app::GameHost host(options);
            game::AutoplayOptions play;
            play.levels = levels;
            errors += app::RunAutoplay(host, play, lines) != 0 ? 1 : 0;
        }
        state.PauseTiming();
        // The summary is the last line: "... N s simulated racing, M s simulated in all, ...".
        const std::string out = lines.str();
        const auto numberBefore = [&out](const std::string& tail) {
            const size_t at = out.rfind(tail);
            const size_t from = out.rfind(", ", at);
            return at == std::string::npos ? 0.0 : std::stod(out.substr(from + 2, at - from - 2));
        };
        racing += numberBefore(" s simulated racing");
        simulated += numberBefore(" s simulated in all");
        state.ResumeTiming();
    }
    std::filesystem::remove_all(data);
    state.counters["sim_per_wall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["race_sim_per_wall"] = benchmark::Counter(racing, benchmark::Counter::kIsRate);
    state.counters["failed_runs"] = errors;
}
BENCHMARK(BM_Autoplay)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
