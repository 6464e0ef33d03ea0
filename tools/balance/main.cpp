// varnolt-balance: how forgiving each level is. For every level of the catalogue (or the level
// ids given) it finds the largest reaction delay with which a late player still beats the bot,
// and writes a table (text, and CSV) and a plot of that window and the race length along the
// order of play.
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/core/GameRace.h"
#include "game/core/GameWorld.h"
#include "tools/balance/Balance.h"

namespace {

// A missing file and malformed text both end as exceptions: parse throws nlohmann's parse error,
// which derives from std::exception, so the handler in main prints either one.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return nlohmann::json::parse(in);
}

// An empty name stands for an option that was not given, so callers pass --csv and --svg through
// without testing them. The one check after the insertion also covers a file that did not open,
// since such a stream stays in its failed state.
void Write(const std::string& file, const std::string& text) {
    if (file.empty()) {
        return;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"varnolt-balance: the reaction window of every level", "varnolt-balance"};
    std::string resources = VARNOLT_SOURCE_DIR "/resources";
    std::string catalogueFile = VARNOLT_SOURCE_DIR "/data/game_levels.json";
    std::string courses;
    std::string csv;
    std::string svg;
    std::vector<uint32_t> ids;
    uint32_t seed = 1;
    int generated = 3;
    bool check = false;
    cli.add_option("--resources", resources, "The game's resources folder")->type_name("DIR");
    cli.add_option("--catalogue", catalogueFile, "The level catalogue's design data")
        ->type_name("FILE");
    cli.add_option("--courses", courses,
                   "Race the levels of this course file in place of the shipped ones")
        ->type_name("FILE");
    cli.add_option("--csv", csv, "Also write the table as CSV to FILE")->type_name("FILE");
    cli.add_option("--svg", svg, "Plot the window and race length along the order of play")
        ->type_name("FILE");
    cli.add_option("--seed", seed, "The seed of the generated sequences in the plot");
    cli.add_option("--sequences", generated, "How many generated sequences the plot shows");
    cli.add_flag("--check", check, "Exit 1 when a level leaves the difficulty curve's bounds");
    cli.add_option("ids", ids, "Level ids to measure (default: the whole catalogue)");
    // On bad arguments, and for --help, this macro returns from main with CLI11's own exit code,
    // so nothing below runs.
    CLI11_PARSE(cli, argc, argv);
    try {
        const balance::Catalogue catalogue = balance::ReadCatalogue(ReadJson(catalogueFile));
        // The sequences depend on the catalogue, the seed and the count, not on the ids given, so
        // narrowing the ids leaves the plot's generated sections as they were.
        const auto sequences = balance::GeneratedSequences(catalogue, seed, generated);
        std::filesystem::path root = resources;
        std::filesystem::path scratch;
        // scratch stays empty unless --courses is given, and the cleanup below relies on that. The
        // process id in the folder name keeps concurrent runs apart. The folder must be filled
        // before the world is built, because root becomes the world's resources folder.
        if (!courses.empty()) {
            scratch = std::filesystem::temp_directory_path() /
                      ("varnolt-balance-" + std::to_string(::getpid()));
            balance::MakeResourcesWithCourses(root, ReadJson(courses), scratch);
            root = scratch;
        }
        game::GameWorldOptions options;
        options.resourcesDir = root;
        game::GameWorld world(std::move(options));
        // The default ids come from the world's loaded resources, not from the catalogue's lists,
        // so with --courses they follow the substituted levels.
        if (ids.empty()) {
            ids = game::LevelIds(*world.world().GetServer<engine::Resources>());
        }
        std::vector<balance::LevelBalance> levels;
        for (const uint32_t id : ids) {
            // The empty braces select BalanceOptions' defaults: a level still won at a delay of
            // 3.0 s is reported as 3.0 and capped.
            levels.push_back(balance::MeasureLevel(world.world(), id, {}));
            levels.back().type = catalogue.TypeOf(id);
        }
        // This waits until the last level is measured, since the world was set up over this
        // folder.
        if (!scratch.empty()) {
            std::filesystem::remove_all(scratch);
        }
        std::cout << balance::FormatTable(levels);
        Write(csv, balance::FormatCsv(levels));
        const balance::PlotSection tutorial{"tutorial", catalogue.tutorial};
        const balance::PlotSection defaultOrder{"default order", catalogue.defaultOrder};
        std::vector<balance::PlotSection> later;
        for (size_t i = 0; i < sequences.size(); ++i) {
            // Names count from 1, so sequences[0] is plotted as "generated 1".
            later.push_back({"generated " + std::to_string(i + 1), sequences[i]});
        }
        // The generated sections are copied in rather than moved because CheckCurve needs them
        // again, apart from the two fixed sections.
        std::vector<balance::PlotSection> plot = {tutorial, defaultOrder};
        plot.insert(plot.end(), later.begin(), later.end());
        Write(svg, balance::PlotSvg(plot, levels));
        if (check) {
            const auto problems = balance::CheckCurve(tutorial, defaultOrder, later, levels);
            for (const std::string& p : problems) {
                std::cout << "out of bounds: " << p << "\n";
            }
            // Problems affect the exit code only under --check. An exception also gives 1, but its
            // message goes to stderr while problems go to stdout.
            return problems.empty() ? 0 : 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "varnolt-balance: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
