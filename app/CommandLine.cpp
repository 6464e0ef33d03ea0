/*
 * Turns argv into a CommandLine that is ready to act on, or throws a UsageError in plain words.
 * CLI11 only splits the arguments into text; the numbers, driver names and combinations are
 * checked afterwards by the helpers here, so mistakes read alike. The order matters: help wins
 * over the later checks, leftovers are reported before any value is read, and the action is picked
 * last, once conflicting options have been refused. Nothing is started here, so the caller carries
 * out the chosen action.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/audio/AudioDrivers.h"
#include "engine/core/UnknownDriver.h"
#include "engine/haptics/HapticsDrivers.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderDrivers.h"
#include "game/ui/windows/ScreenByName.h"

namespace app {

namespace {

// Shown as the footer of the help text. The numbers repeat the ExitCode enum by hand, so a change
// to one needs the same change in the other.
const char* const kExitCodes =
    "Exit codes:\n"
    "  0  a clean run\n"
    "  1  the game could not start or run: a missing or broken scene or template, no window\n"
    "     for --render-driver gl, a screenshot that could not be taken (the log says why)\n"
    "  2  a usage error: an unknown option, a bad value, an unknown driver or level id\n";

// A whole number from min to max written in plain digits; none for anything else.
std::optional<uint64_t> WholeNumber(const std::string& text, uint64_t min, uint64_t max) {
    // from_chars takes no leading space or sign for an unsigned type and stops at the first
    // character that is not a digit. Comparing the stop position with the end therefore refuses
    // "12x", where 12 was read but x is left over. A number too large for 64 bits comes back as an
    // error code and does not wrap.
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, err] = std::from_chars(text.data(), end, value);
    if (text.empty() || err != std::errc() || at != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// The text in what finishes the sentence "must be ...", so it has to read as a noun phrase: a
// frame count of 0 gives --frames must be a whole number of at least 1, not "0".
uint64_t NumberOption(const char* option, const std::string& text, uint64_t min, uint64_t max,
                      const std::string& what) {
    const auto value = WholeNumber(text, min, max);
    if (!value) {
        throw UsageError(std::string(option) + " must be " + what + ", not \"" + text + "\"");
    }
    return *value;
}

// A share from 0 to 1 in plain decimals ("0.7").
float SkillOption(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [at, err] = std::from_chars(text.data(), end, value);
    // The range test is written as a negated "inside" test because from_chars also reads "nan".
    // NaN fails both comparisons, so the negation refuses it, whereas value < 0 || value > 1 would
    // let it through.
    if (text.empty() || err != std::errc() || at != end || !(value >= 0.0F && value <= 1.0F)) {
        throw UsageError("--autoplay-skill must be a number from 0 to 1, not \"" + text + "\"");
    }
    return value;
}

// Seconds from 0 to 10 in plain decimals ("0.35").
float ReactionOption(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [at, err] = std::from_chars(text.data(), end, value);
    // Negated for the same reason as in SkillOption: NaN must not become a delay. Both ends are
    // allowed, so 0 and 10 pass and 10.5 is refused.
    if (text.empty() || err != std::errc() || at != end || !(value >= 0.0F && value <= 10.0F)) {
        throw UsageError("--reaction must be a number of seconds from 0 to 10, not \"" + text +
                         "\"");
    }
    return value;
}

// An empty name means the option was not given and passes, which leaves the choice of driver to
// the world. Names must match exactly, including case.
void CheckDriver(const char* option, const std::string& name,
                 const std::vector<std::string>& valid) {
    if (!name.empty() && std::find(valid.begin(), valid.end(), name) == valid.end()) {
        throw UsageError(std::string(option) + " must be one of " + engine::JoinedNames(valid) +
                         ", not \"" + name + "\"");
    }
}

// CLI11's own messages name its internals ("1 required TEXT missing"); these say it plainly.
UsageError Plain(const CLI::ParseError& e) {
    const std::string what = e.what();
    // The message starts with the option's name and a colon, so cutting at the colon keeps the
    // name: "--seed: 1 required N missing" becomes "--seed needs a value". The word "required"
    // separates a missing value from a surplus one. Other kinds of error keep CLI11's wording.
    if (e.get_name() == "ArgumentMismatch" && what.rfind("--", 0) == 0) {
        const std::string option = what.substr(0, what.find(':'));
        if (what.find("required") != std::string::npos) {
            return UsageError(option + " needs a value");
        }
        return UsageError(option + " takes no value");
    }
    return UsageError(what);
}

// Option values as typed. Numbers stay text here so that CLI11 does not convert them and report a
// bad one in its own words; they are converted only after parsing.
struct Raw {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool noSwitch = false;
    std::string frames;
    std::string seed;
    std::string race;
    std::string reaction;
    std::string autoplay;
    std::string autoplaySkill;
    std::string deviceId;
    std::string screenshot;
    std::string renderDriver;
    std::string audioDriver;
    std::string hapticsDriver;
    std::string timeServer;
};

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CLI::App cli{"Varnolt: race your rival across land, water and air.", "varnolt"};
    cli.set_help_flag();  // handled below, so that --help also lists the exit codes
    cli.allow_extras();   // reported below in the same words as every other mistake
    cli.footer(kExitCodes);
    CommandLine line;
    // The options below are bound by reference to fields of raw and line, so both must stay alive
    // and in place until parse has run.
    Raw raw;
    cli.add_flag("-h,--help", raw.help, "Print this help and exit");
    cli.add_flag("--version", raw.version, "Print the version and exit");
    cli.add_flag(
        "--headless", raw.headless,
        "Run without a window, GPU or audio (every driver null) on a fixed 1/60 s frame, in "
        "real time until stopped (SIGINT, SIGTERM)");
    // The option pointer is kept because count() tells whether the option was given, which the
    // text alone cannot show. The same goes for the other pointers kept below.
    auto* frames = cli.add_option("--frames", raw.frames,
                                  "Run N frames as fast as the CPU allows, then quit cleanly")
                       ->type_name("N");
    cli.add_option("--data-dir", line.dataDir, "Keep the save file and preferences in DIR")
        ->type_name("DIR");
    cli.add_option("--resources", line.resourcesDir, "Read the game's resources from DIR")
        ->type_name("DIR");
    cli.add_option("--device-id", raw.deviceId, "Use ID as this device's identifier")
        ->type_name("ID");
    auto* seed = cli.add_option("--seed", raw.seed,
                                "Seed the random generator with N (0 to "
                                "4294967295)")
                     ->type_name("N");
    // The help lists the names from the same call that CheckDriver is given later, so a driver
    // added to that list appears in the help and is accepted without a change here.
    cli.add_option("--render-driver", raw.renderDriver,
                   "Draw with NAME: " + engine::JoinedNames(engine::RenderDrivers::Names()) +
                       " (default gl; null with --headless)")
        ->type_name("NAME");
    cli.add_option("--audio-driver", raw.audioDriver,
                   "Play sound with NAME: " + engine::JoinedNames(engine::AudioDrivers::Names()) +
                       " (default sdl; null with --headless)")
        ->type_name("NAME");
    cli.add_option("--haptics-driver", raw.hapticsDriver,
                   "Vibrate with NAME: " + engine::JoinedNames(engine::HapticsDrivers::Names()) +
                       " (default sdl; null with --headless)")
        ->type_name("NAME");
    cli.add_option("--screenshot", raw.screenshot,
                   "With --frames: write the last frame as a PNG FILE (needs a render driver "
                   "that draws)")
        ->type_name("FILE");
    // Bound to a vector, so repeats add up in the order typed. GameHost presses them in that
    // order.
    cli.add_option("--press", line.host.presses,
                   "Once started, press the UI element at PATH (\"MainWindow/PlayButton\"); "
                   "repeat for a sequence of presses, a third of a second apart")
        ->type_name("PATH");
    // The value is optional, so a bare --dump-save leaves dumpSaveFile empty. That is why the
    // action below is chosen by count() and not by whether the text is empty.
    auto* dumpSave =
        cli.add_option("--dump-save", line.dumpSaveFile,
                       "Print the save FILE (default: the save in the data directory) as JSON "
                       "and exit")
            ->expected(0, 1)
            ->type_name("[FILE]");
    auto* race = cli.add_option("--race", raw.race,
                                "Race level ID headless (the bot by its zones, the player by the "
                                "autopilot), print the result and exit")
                     ->type_name("ID");
    cli.add_flag("--no-switch", raw.noSwitch, "With --race: the player keeps running");
    auto* reaction = cli.add_option("--reaction", raw.reaction,
                                    "With --race: the player makes every switch S seconds late, "
                                    "as a person would")
                         ->type_name("S");
    auto* autoplay = cli.add_option("--autoplay", raw.autoplay,
                                    "Play N levels through the screens as a player would (as fast "
                                    "as the CPU allows with --headless), one line per level, "
                                    "then quit")
                         ->type_name("N");
    auto* autoplaySkill =
        cli.add_option("--autoplay-skill", raw.autoplaySkill,
                       "With --autoplay: the share (0 to 1, default 1) of switches made on time "
                       "and right; the rest come late or wrong")
            ->type_name("S");
    cli.add_option("--screen", line.host.screen,
                   "Open the screen NAME (" + engine::JoinedNames(game::ScreenByName::Names()) +
                       ") over the main screen once the game has started")
        ->type_name("NAME");
#ifdef VARNOLT_DEVUI
    // Builds without the developer overlay never register this flag, so there --overlay ends up
    // among the leftovers and is reported as an unknown option.
    cli.add_flag("--overlay", line.host.overlay,
                 "Open the developer overlay (F1 shows and hides it) from the first frame");
#endif
    cli.add_option("--time-server", raw.timeServer,
                   "Ask URL (http:// or https://) for the trusted time of the daily and offline "
                   "rewards")
        ->type_name("URL");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        throw Plain(e);
    }
    // Help returns before the leftovers and values are checked, so "--help --bogus" still prints
    // the help. Only an error thrown by parse itself comes first.
    if (raw.help) {
        line.action = CommandLine::Action::Help;
        line.helpText = cli.help();
        return line;
    }
    // With extras allowed, an option left without its value takes the next option's name.
    for (const auto& [option, value] :
         {std::pair{"--frames", &raw.frames}, std::pair{"--seed", &raw.seed},
          std::pair{"--race", &raw.race}, std::pair{"--reaction", &raw.reaction},
          std::pair{"--data-dir", &line.dataDir}, std::pair{"--autoplay", &raw.autoplay},
          std::pair{"--autoplay-skill", &raw.autoplaySkill},
          std::pair{"--resources", &line.resourcesDir}, std::pair{"--device-id", &raw.deviceId},
          std::pair{"--screenshot", &raw.screenshot},
          std::pair{"--render-driver", &raw.renderDriver},
          std::pair{"--audio-driver", &raw.audioDriver},
          std::pair{"--haptics-driver", &raw.hapticsDriver},
          std::pair{"--time-server", &raw.timeServer}, std::pair{"--screen", &line.host.screen}}) {
        // In "--seed --headless" the seed would be the text "--headless" and the headless flag
        // would be lost, so the user is told about the seed. Only two dashes count here: a seed of
        // "-5" is left for the number check, which quotes the bad value. No option in this list
        // can take a value that begins with two dashes.
        if (value->rfind("--", 0) == 0) {
            throw UsageError(std::string(option) + " needs a value");
        }
    }
    // Only the first leftover is named; the next one shows up once that is corrected. This runs
    // ahead of the version check, so "--version foo" is an error and does not print the version.
    if (const std::vector<std::string> extras = cli.remaining(); !extras.empty()) {
        const std::string& first = extras.front();
        throw UsageError(first.rfind('-', 0) == 0 ? "unknown option " + first
                                                  : "unexpected argument \"" + first + "\"");
    }
    if (raw.version) {
        line.action = CommandLine::Action::Version;
        return line;
    }

    game::GameWorldOptions& world = line.host.world;
    // The upper bound is the largest int64_t, so the cast to the signed field cannot turn a huge
    // count negative. Without the option, frames stays empty, which GameHost reads as running
    // until stopped.
    if (frames->count() > 0) {
        line.host.frames = static_cast<int64_t>(NumberOption(
            "--frames", raw.frames, 1, static_cast<uint64_t>(std::numeric_limits<int64_t>::max()),
            "a whole number of at least 1"));
    }
    // Presence is tested with count() because 0 is a valid seed and cannot stand for "not given".
    // Without the option the world's own default stays.
    if (seed->count() > 0) {
        world.seed = static_cast<uint32_t>(NumberOption("--seed", raw.seed, 0,
                                                        std::numeric_limits<uint32_t>::max(),
                                                        "a whole number from 0 to 4294967295"));
    }
    CheckDriver("--render-driver", raw.renderDriver, engine::RenderDrivers::Names());
    CheckDriver("--audio-driver", raw.audioDriver, engine::AudioDrivers::Names());
    CheckDriver("--haptics-driver", raw.hapticsDriver, engine::HapticsDrivers::Names());
    world.headless = raw.headless;
    world.renderDriver = raw.renderDriver;
    world.audioDriver = raw.audioDriver;
    world.hapticsDriver = raw.hapticsDriver;
    world.deviceId = raw.deviceId;
    if (!raw.timeServer.empty() && raw.timeServer.rfind("https://", 0) != 0 &&
        raw.timeServer.rfind("http://", 0) != 0) {
        throw UsageError("--time-server must be an http:// or https:// URL, not \"" +
                         raw.timeServer + "\"");
    }
    world.timeServer = raw.timeServer;
    if (raw.headless) {
        for (const auto& [option, name] : {std::pair{"--render-driver", raw.renderDriver},
                                           std::pair{"--audio-driver", raw.audioDriver},
                                           std::pair{"--haptics-driver", raw.hapticsDriver}}) {
            // Naming null explicitly agrees with --headless and is allowed, while "--headless
            // --audio-driver sdl" is refused so that the named driver is not silently ignored.
            if (!name.empty() && name != "null") {
                throw UsageError(std::string("--headless runs every driver null; it cannot take ") +
                                 option + " " + name);
            }
        }
    }
    // The pairing rules run before the values concerned are converted. "--autoplay-skill 5" on its
    // own is therefore told about the missing --autoplay, not about the range.
    if (autoplaySkill->count() > 0 && autoplay->count() == 0) {
        throw UsageError("--autoplay-skill goes with --autoplay N");
    }
    if (autoplay->count() > 0 && race->count() > 0) {
        throw UsageError("--autoplay and --race cannot go together");
    }
    if (raw.noSwitch && race->count() == 0) {
        throw UsageError("--no-switch goes with --race ID");
    }
    if (reaction->count() > 0 && race->count() == 0) {
        throw UsageError("--reaction goes with --race ID");
    }
    // One asks for late switches and the other for none at all. Both have been found to need
    // --race by now, so this is reached only when a race was asked for.
    if (reaction->count() > 0 && raw.noSwitch) {
        throw UsageError("--reaction and --no-switch cannot go together");
    }
    // One list serves the search and the message. The begin and end iterators must come from the
    // same vector, so Names() should not be called once for each.
    if (const auto names = game::ScreenByName::Names();
        !line.host.screen.empty() &&
        std::find(names.begin(), names.end(), line.host.screen) == names.end()) {
        throw UsageError("--screen must be one of " + engine::JoinedNames(names) + ", not \"" +
                         line.host.screen + "\"");
    }
    // Reads the converted frame count, so this has to stay below the place where --frames is
    // handled.
    if (!raw.screenshot.empty() && !line.host.frames) {
        throw UsageError("--screenshot needs --frames N: it captures the last frame");
    }
    line.host.screenshot = raw.screenshot;
    world.paths =
        line.dataDir.empty() ? engine::Paths::Default() : engine::Paths::InDirectory(line.dataDir);

    // The first match wins: --dump-save goes before --autoplay, and that before --race. Each
    // number is converted only in its own branch, so the level given to --race is not looked at
    // when a save is being dumped. With none of them the action stays Play.
    if (dumpSave->count() > 0) {
        line.action = CommandLine::Action::DumpSave;
    } else if (autoplay->count() > 0) {
        line.action = CommandLine::Action::Autoplay;
        // The bound is that of the int field, so 3000000000 is refused where a bare cast would
        // change the number.
        line.autoplayLevels = static_cast<int>(
            NumberOption("--autoplay", raw.autoplay, 1, std::numeric_limits<int>::max(),
                         "a whole number of levels of at least 1"));
        if (autoplaySkill->count() > 0) {
            line.autoplaySkill = SkillOption(raw.autoplaySkill);
        }
    } else if (race->count() > 0) {
        line.action = CommandLine::Action::Race;
        // Starts at 1 because 0 is what raceLevel holds when no race was asked for. Whether a
        // level with this id exists is not checked here.
        line.raceLevel = static_cast<uint32_t>(
            NumberOption("--race", raw.race, 1, std::numeric_limits<uint32_t>::max(),
                         "a level id, a whole number of at least 1"));
        line.playerSwitches = !raw.noSwitch;
        if (reaction->count() > 0) {
            line.reactionDelay = ReactionOption(raw.reaction);
        }
        // A race is always headless, whatever else was asked.
        world.headless = true;
        // Headless is set here, after the check for drivers that conflict with --headless. "--race
        // 3 --audio-driver sdl" is thus accepted, and the name is dropped so that it cannot
        // contradict the headless world.
        world.renderDriver.clear();
        world.audioDriver.clear();
        world.hapticsDriver.clear();
    }
    return line;
}

// For a missing seed the first line reads "varnolt: --seed needs a value". The text ends with a
// newline, so the caller need not add one.
std::string UsageMessage(const UsageError& error) {
    return std::string("varnolt: ") + error.what() + "\nRun 'varnolt --help' for the options.\n";
}

}  // namespace app
