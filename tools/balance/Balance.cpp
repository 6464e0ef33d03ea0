/*
 * Measures how much reaction delay a level forgives by running headless races, and holds the
 * results against the rules of a difficulty curve. ReadCatalogue turns the design data into types,
 * orders and patterns, and GeneratedSequences turns the patterns into orders of play. MeasureLevel
 * fills one LevelBalance from several races in the caller's world; the caller then sets its type
 * from the catalogue, because the boss and reward rules of CheckCurve depend on it. The table, the
 * CSV, the plot and the check only read those results. MakeResourcesWithCourses builds a resource
 * folder around other courses, so that they can be measured the same way.
 */
#include "tools/balance/Balance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/core/GameRace.h"
#include "game/core/LevelSettings.h"
#include "game/core/SequenceBuilder.h"
#include "tools/levelgen/LevelJson.h"
#include "tools/levelgen/LevelLayout.h"

namespace balance {

namespace {

// The names a catalogue may use. A type that is not listed here is refused when the catalogue is
// read.
constexpr std::pair<const char*, game::EnumLevelType> kTypes[] = {
    {"TUTORIAL", game::EnumLevelType::TUTORIAL},
    {"COMMON", game::EnumLevelType::COMMON},
    {"REWARD", game::EnumLevelType::REWARD},
    {"BOSS", game::EnumLevelType::BOSS},
    {"PVP", game::EnumLevelType::PVP}};

// Compares the exact text, capitals included, and throws for a name not in kTypes; ReadCatalogue
// also calls it just for that check.
game::EnumLevelType TypeNamed(const std::string& name) {
    for (const auto& [text, type] : kTypes) {
        if (name == text) {
            return type;
        }
    }
    throw std::invalid_argument("unknown level type \"" + name + "\"");
}

std::vector<std::string> TypeList(const nlohmann::json& list) {
    if (!list.is_array()) {
        throw std::invalid_argument("a pattern's \"sequence\" is a list of level types");
    }
    std::vector<std::string> out;
    for (const auto& t : list) {
        if (!t.is_string()) {
            throw std::invalid_argument("a level type is a name such as \"COMMON\"");
        }
        // The result is dropped: the call is there to throw on an unknown name while reading, so
        // that Record can convert the list later without failing.
        TypeNamed(t.get<std::string>());
        out.push_back(t.get<std::string>());
    }
    return out;
}

// Rebuilds the game's own configuration from the catalogue, so that sequences come from the game's
// builder and not from a copy of its rules. Of each level only the id and the type are filled in;
// everything else keeps its default.
game::ConfGameLevels Record(const Catalogue& catalogue) {
    game::ConfGameLevels conf;
    for (const auto& [id, type] : catalogue.types) {
        game::ConfLevelData level;
        level.levelID = id;
        level.levelType = TypeNamed(type);
        conf.levels.push_back(level);
    }
    conf.original = catalogue.defaultOrder;
    for (const auto& pattern : catalogue.patterns) {
        game::ConfLevelsPattern p;
        for (const std::string& t : pattern) {
            p.sequence.push_back(TypeNamed(t));
        }
        conf.customPatterns.push_back(std::move(p));
    }
    return conf;
}

std::string Seconds(float s) {
    char buffer[32];
    // snprintf cuts a number too long for the buffer instead of writing past it.
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(s));
    return buffer;
}

// A window is shown rounded down, so that the delay shown still wins.
std::string WindowSeconds(float s) {
    // A window of 0.398 s shows as 0.39, where Seconds would give 0.40, a delay not known to win.
    // The small addition is a thousandth of a hundredth: it keeps a value such as 0.29, which may
    // multiply to just under 29, from dropping to 0.28.
    return Seconds(std::floor(s * 100.0F + 1e-3F) / 100.0F);
}

// Returns a pointer into the caller's vector, good for as long as that vector is not changed, or
// null when the id was not measured. If an id appears twice the first one counts.
const LevelBalance* Find(const std::vector<LevelBalance>& levels, uint32_t id) {
    const auto it = std::find_if(levels.begin(), levels.end(),
                                 [id](const LevelBalance& l) { return l.id == id; });
    return it == levels.end() ? nullptr : &*it;
}

// One probe of the bisection: a whole race with the given delay. Anything but a win by the player
// counts as a loss, including a race that nobody wins.
bool Wins(engine::World& world, uint32_t id, float delay) {
    game::RaceDriver driver;
    driver.reactionDelay = delay;
    driver.untilResult = true;
    return game::RunHeadlessRace(world, id, driver).winner == game::RaceReport::Winner::Player;
}

std::string LevelName(const LevelBalance& l) {
    return "level " + std::to_string(l.id);
}

}  // namespace

// Gives an empty string for an unknown id, which the table shows as "-".
std::string Catalogue::TypeOf(uint32_t id) const {
    for (const auto& [level, type] : types) {
        if (level == id) {
            return type;
        }
    }
    return "";
}

// Every wrong shape ends in std::invalid_argument, so a caller has one type to catch. The lists
// keep the order of the document.
Catalogue ReadCatalogue(const nlohmann::json& document) {
    if (!document.is_object() || !document.contains("levels") || !document["levels"].is_array() ||
        !document.contains("original") || !document["original"].is_array()) {
        throw std::invalid_argument(
            "a level catalogue is an object with the lists \"levels\" and \"original\"");
    }
    Catalogue c;
    for (const auto& level : document["levels"]) {
        // contains is asked before each key is read, because reading a missing key of a const JSON
        // object is undefined. An id must be a whole number without a sign: -1 and 1.5 are both
        // refused.
        if (!level.is_object() || !level.contains("levelID") ||
            !level["levelID"].is_number_unsigned() || !level.contains("levelType") ||
            !level["levelType"].is_string()) {
            throw std::invalid_argument("every level of a catalogue has a levelID and a levelType");
        }
        const auto id = level["levelID"].get<uint32_t>();
        const auto type = level["levelType"].get<std::string>();
        // Called for its exception alone; the type is stored as text.
        TypeNamed(type);
        c.types.emplace_back(id, type);
        if (type == "TUTORIAL") {
            c.tutorial.push_back(id);
        }
    }
    for (const auto& id : document["original"]) {
        if (!id.is_number_unsigned()) {
            throw std::invalid_argument("the default order is a list of level ids");
        }
        c.defaultOrder.push_back(id.get<uint32_t>());
    }
    // Patterns are optional: a document without the key yields an empty list, and
    // GeneratedSequences then returns nothing.
    for (const auto& pattern : document.value("customPatterns", nlohmann::json::array())) {
        if (!pattern.is_object() || !pattern.contains("sequence")) {
            throw std::invalid_argument("a pattern is an object with a \"sequence\"");
        }
        c.patterns.push_back(TypeList(pattern["sequence"]));
    }
    return c;
}

// The same catalogue, seed and count are meant to give the same sequences, since each call starts
// from a new world.
std::vector<std::vector<uint32_t>> GeneratedSequences(const Catalogue& catalogue, uint32_t seed,
                                                      int count) {
    engine::WorldConfig config;
    config.seed = seed;
    // Made before the first draw and kept to the end of the function, although no call below is
    // handed it: the seed reaches this function's work through the world's configuration alone.
    engine::World world(config);
    const game::ConfGameLevels record = Record(catalogue);
    const game::LevelSettings levels(record);
    std::vector<std::vector<uint32_t>> out;
    // Without patterns the loop does not run at all, so GetRandomPattern is not asked to choose
    // from an empty list.
    for (int i = 0; i < count && !catalogue.patterns.empty(); ++i) {
        out.push_back(game::SequenceBuilder::BuildByPattern(levels, levels.GetRandomPattern()));
    }
    return out;
}

// Adds up the node's own switches and those of its children, to any depth. A node with one switch
// and two children with one each gives 3; a node with neither list gives 0.
int CountSwitches(const nlohmann::json& node) {
    int count = 0;
    if (node.contains("components")) {
        for (const auto& c : node["components"]) {
            count += c.value("type", "") == "CharacterAutoSwitch" ? 1 : 0;
        }
    }
    if (node.contains("children")) {
        for (const auto& child : node["children"]) {
            count += CountSwitches(child);
        }
    }
    return count;
}

// Runs the level many times in the one world: on time, without switching, once for each probe of
// the window and once for each strand delay. The result's type is left for the caller to set.
LevelBalance MeasureLevel(engine::World& world, uint32_t levelId, const BalanceOptions& options) {
    LevelBalance b;
    b.id = levelId;
    // The switches are counted in the level's file, not seen in a race. Without a resource server
    // or a readable file the count keeps its initial value and the races still run.
    if (auto* resources = world.GetServer<engine::Resources>()) {
        std::ifstream in(resources->root() / "Levels" /
                         ("Level" + std::to_string(levelId) + ".json"));
        if (in) {
            b.switches = CountSwitches(nlohmann::json::parse(in));
        }
    }
    const game::RaceReport onTime = game::RunHeadlessRace(world, levelId, true);
    // A bot that does not finish has no time, so the race's time limit stands in as the length.
    b.length = onTime.botTime.value_or(onTime.timeLimit);
    // Positive when the player is ahead: a bot at 42 s and a player at 40 s give 2 s. It needs
    // both times and otherwise keeps its initial value.
    if (onTime.playerTime && onTime.botTime) {
        b.margin = *onTime.botTime - *onTime.playerTime;
    }
    b.botFinishes = onTime.botTime.has_value();
    b.winnable = onTime.winner == game::RaceReport::Winner::Player;
    // A race that runs out without a winner also counts as lost here.
    b.neverSwitchingLoses =
        game::RunHeadlessRace(world, levelId, false).winner != game::RaceReport::Winner::Player;
    // A level lost with no delay has no winning end to start from, so the search is skipped and
    // the window keeps its initial value.
    if (b.winnable) {
        // Bisection between a delay that wins and one that loses; wider than the longest
        // delay tried reads as the longest.
        float wins = 0.0F;
        float loses = options.longestDelay;
        if (Wins(world, levelId, loses)) {
            wins = loses;
            b.windowCapped = true;
        }
        // wins holds a delay that won and loses one that lost, and each race moves one of them to
        // the middle. From 0 to 2 s with a resolution of 0.05 s it takes six races, down to a gap
        // of 0.03 s. The method relies on shorter delays winning wherever a longer one does, and
        // the resolution must be above zero for the loop to end.
        while (!b.windowCapped && loses - wins > options.resolution) {
            const float mid = (wins + loses) / 2.0F;
            (Wins(world, levelId, mid) ? wins : loses) = mid;
        }
        // The winning end is kept, so the window may be short of the true edge by up to the
        // resolution but is a delay that did win.
        b.window = wins;
    }
    for (const float delay : options.strandDelays) {
        game::RaceDriver driver;
        driver.reactionDelay = delay;
        // What counts is whether the player reaches the end at all, not who wins, so a late second
        // place is not stranding. The delays are kept in the order they were tried.
        if (!game::RunHeadlessRace(world, levelId, driver).playerTime) {
            b.strandedAt.push_back(delay);
        }
    }
    return b;
}

// One heading and one row for each level, in the order given.
std::string FormatTable(const std::vector<LevelBalance>& levels) {
    std::ostringstream out;
    char line[160];
    // Two spaces stand before the notes here and one in the rows, because each note brings its own
    // leading space; together they keep the column in line.
    std::snprintf(line, sizeof line, "%-6s %-9s %9s %9s %9s %9s  %s\n", "level", "type", "window s",
                  "margin s", "switches", "length s", "notes");
    out << line;
    for (const LevelBalance& l : levels) {
        std::string notes;
        if (!l.winnable) {
            notes += " not won on time;";
        }
        if (l.windowCapped) {
            notes += " window at least this;";
        }
        if (!l.botFinishes) {
            notes += " the bot does not finish;";
        }
        if (!l.neverSwitchingLoses) {
            notes += " won without switching;";
        }
        for (const float d : l.strandedAt) {
            notes += " stranded at " + Seconds(d) + " s;";
        }
        // Drops the last semicolon. The check is needed because pop_back on an empty string is
        // undefined.
        if (!notes.empty()) {
            notes.pop_back();
        }
        std::snprintf(line, sizeof line, "%-6u %-9s %9s %9s %9d %9s %s\n", l.id,
                      l.type.empty() ? "-" : l.type.c_str(), WindowSeconds(l.window).c_str(),
                      Seconds(l.margin).c_str(), l.switches, Seconds(l.length).c_str(),
                      notes.c_str());
        out << line;
    }
    return out.str();
}

std::string FormatCsv(const std::vector<LevelBalance>& levels) {
    std::ostringstream out;
    // The names must stay in the order in which the rows below write their fields; flags are
    // written as 1 or 0.
    out << "level,type,window_s,window_capped,margin_s,switches,length_s,winnable,"
           "bot_finishes,never_switching_loses,stranded\n";
    for (const LevelBalance& l : levels) {
        std::string stranded;
        for (const float d : l.strandedAt) {
            // Several delays are parted by spaces, not commas, so they remain one field: "0.50
            // 1.00".
            stranded += (stranded.empty() ? "" : " ") + Seconds(d);
        }
        out << l.id << "," << l.type << "," << WindowSeconds(l.window) << ","
            << (l.windowCapped ? 1 : 0) << "," << Seconds(l.margin) << "," << l.switches << ","
            << Seconds(l.length) << "," << (l.winnable ? 1 : 0) << "," << (l.botFinishes ? 1 : 0)
            << "," << (l.neverSwitchingLoses ? 1 : 0) << "," << stranded << "\n";
    }
    return out.str();
}

// Draws each level in a slot of its own, with the window on the left scale and the race length on
// the right. A level that comes up in two sections is drawn twice.
std::string PlotSvg(const std::vector<PlotSection>& sections,
                    const std::vector<LevelBalance>& levels) {
    constexpr double kLeft = 60, kTop = 40, kPlotHeight = 260, kStep = 26, kRight = 60;
    size_t count = 0;
    for (const PlotSection& s : sections) {
        count += s.levels.size();
    }
    // Eight levels take 60 + 60 + 8 * 26 = 328 units. Counting at least one slot keeps a plot area
    // when there are no levels.
    const double width = kLeft + kRight + kStep * static_cast<double>(std::max<size_t>(count, 1));
    const double height = kTop + kPlotHeight + 70;
    double windowTop = 1.2;
    double lengthTop = 10.0;
    for (const LevelBalance& l : levels) {
        // The scales grow in whole steps so that the quarter lines get round labels: a window of
        // 1.3 s raises the top to 1.6, a length of 42 s raises it to 50. The starting values keep
        // both tops above zero, as y divides by them.
        windowTop = std::max(windowTop, std::ceil(static_cast<double>(l.window) / 0.4) * 0.4);
        lengthTop = std::max(lengthTop, std::ceil(static_cast<double>(l.length) / 10.0) * 10.0);
    }
    // SVG counts y downwards, so the value is turned over: 0 lands at 300, the bottom of the plot,
    // and the top value at 40.
    auto y = [&](double v, double top) { return kTop + kPlotHeight * (1.0 - v / top); };
    std::ostringstream svg;
    svg.setf(std::ios::fixed);
    svg.precision(1);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << kLeft << "\" y=\"20\" font-size=\"13\">Reaction window (blue, left, s)"
        << " and race length (orange, right, s) along the order of play</text>\n";
    // The same five lines serve both scales, each labelled with k quarters of its own top.
    for (int k = 0; k <= 4; ++k) {
        const double v = windowTop * k / 4.0;
        const double yy = y(v, windowTop);
        svg << "<line x1=\"" << kLeft << "\" y1=\"" << yy << "\" x2=\"" << width - kRight
            << "\" y2=\"" << yy << "\" stroke=\"#ddd\"/>\n"
            << "<text x=\"" << kLeft - 6 << "\" y=\"" << yy + 4 << "\" text-anchor=\"end\" "
            << "fill=\"#1f5fbf\">" << Seconds(static_cast<float>(v)) << "</text>\n"
            << "<text x=\"" << width - kRight + 6 << "\" y=\"" << yy + 4 << "\" fill=\"#d9711c\">"
            << lengthTop * k / 4.0 << "</text>\n";
    }
    std::string windowLine;
    std::string lengthLine;
    // Runs on across the sections without starting again, which sets them side by side.
    size_t index = 0;
    for (const PlotSection& s : sections) {
        const double x0 = kLeft + kStep * static_cast<double>(index);
        svg << "<line x1=\"" << x0 << "\" y1=\"" << kTop << "\" x2=\"" << x0 << "\" y2=\""
            << kTop + kPlotHeight << "\" stroke=\"#999\" stroke-dasharray=\"3,3\"/>\n"
            << "<text x=\"" << x0 + 3 << "\" y=\"" << kTop + kPlotHeight + 34 << "\">" << s.name
            << "</text>\n";
        for (const uint32_t id : s.levels) {
            // The half step puts the point in the middle of its slot: the first level is at 60 +
            // 13 = 73.
            const double x = kLeft + kStep * (static_cast<double>(index) + 0.5);
            svg << "<text x=\"" << x << "\" y=\"" << kTop + kPlotHeight + 16
                << "\" text-anchor=\"middle\">" << id << "</text>\n";
            // A level that was not measured keeps its slot and its number but gets no point, and
            // the lines run straight from its neighbour before to the one after.
            if (const LevelBalance* l = Find(levels, id)) {
                std::ostringstream w;
                w.setf(std::ios::fixed);
                w.precision(1);
                w << x << "," << y(l->window, windowTop) << " ";
                windowLine += w.str();
                std::ostringstream len;
                len.setf(std::ios::fixed);
                len.precision(1);
                len << x << "," << y(l->length, lengthTop) << " ";
                lengthLine += len.str();
                svg << "<circle cx=\"" << x << "\" cy=\"" << y(l->window, windowTop)
                    << "\" r=\"3\" fill=\"#1f5fbf\"/>\n";
            }
            ++index;
        }
        // Each section is its own stretch of play: the lines do not join across sections.
        const auto polyline = [&svg](std::string& points, const char* colour) {
            // A section with no measured level writes no line. Clearing the points is what makes
            // the next section start a line of its own.
            if (!points.empty()) {
                svg << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" "
                    << "points=\"" << points << "\"/>\n";
                points.clear();
            }
        };
        polyline(windowLine, "#1f5fbf");
        polyline(lengthLine, "#d9711c");
    }
    // The same 0.25 s that CheckCurve demands; a change to one has to be made in the other and in
    // the label below.
    const double yLeast = y(0.25, windowTop);
    svg << "<line x1=\"" << kLeft << "\" y1=\"" << yLeast << "\" x2=\"" << width - kRight
        << "\" y2=\"" << yLeast << "\" stroke=\"#c62828\" stroke-dasharray=\"6,3\"/>\n"
        << "<text x=\"" << kLeft + 4 << "\" y=\"" << yLeast - 4
        << "\" fill=\"#c62828\">0.25 s: the least any level forgives</text>\n"
        << "</svg>\n";
    return svg.str();
}

// Collects every problem it finds instead of stopping at the first; an empty list means that the
// curve holds. It goes over the levels four times: faults of a level by itself, the tutorial's
// windows, the least window and the boss in each other section, and the steps of the default
// order.
std::vector<std::string> CheckCurve(const PlotSection& tutorial, const PlotSection& defaultOrder,
                                    const std::vector<PlotSection>& generated,
                                    const std::vector<LevelBalance>& levels) {
    std::vector<std::string> problems;
    // Looks a level up and records a problem if it was not measured, so the passes below can
    // simply skip a null. The message is added at each lookup, so one absent level can be named
    // more than once.
    auto level = [&](uint32_t id) -> const LevelBalance* {
        const LevelBalance* l = Find(levels, id);
        if (l == nullptr) {
            problems.push_back("level " + std::to_string(id) + " was not measured");
        }
        return l;
    };
    std::vector<const PlotSection*> all = {&tutorial, &defaultOrder};
    for (const PlotSection& s : generated) {
        all.push_back(&s);
    }
    // A level shared by several sections has its own faults named once, at the first section that
    // holds it.
    std::map<uint32_t, bool> checked;
    for (const PlotSection* s : all) {
        for (const uint32_t id : s->levels) {
            const LevelBalance* l = level(id);
            if (l == nullptr || checked[id]) {
                continue;
            }
            checked[id] = true;
            if (!l->winnable) {
                problems.push_back(LevelName(*l) + " is lost even with no delay");
            }
            if (!l->strandedAt.empty()) {
                // Names the first delay that stranded the player, which is the shortest if the
                // options list them in rising order.
                problems.push_back(LevelName(*l) + " strands a player " +
                                   Seconds(l->strandedAt.front()) + " s late");
            }
            if (!l->botFinishes) {
                problems.push_back(LevelName(*l) + ": the bot does not finish");
            }
            if (!l->neverSwitchingLoses) {
                problems.push_back(LevelName(*l) + " is won by a player who never switches");
            }
        }
    }
    for (const uint32_t id : tutorial.levels) {
        if (const LevelBalance* l = level(id); l != nullptr && l->window < 1.0F) {
            problems.push_back("tutorial " + LevelName(*l) + " forgives " + Seconds(l->window) +
                               " s, less than 1.00 s");
        }
    }
    for (const PlotSection* s : all) {
        // Compared by address, so the tutorial is left out whatever the sections are called.
        if (s == &tutorial) {
            continue;
        }
        // -1 means that no boss was seen, and the huge value that no other level was, so a section
        // without a boss, or with nothing but a boss, passes the comparison below.
        float boss = -1.0F;
        float leastOther = 1e9F;
        for (size_t i = 0; i < s->levels.size(); ++i) {
            const LevelBalance* l = level(s->levels[i]);
            if (l == nullptr) {
                continue;
            }
            // Exactly 0.25 s passes. The check runs for each section, so a level in two of them is
            // named twice, each time with the section's name.
            if (l->window < 0.25F) {
                problems.push_back(s->name + ": " + LevelName(*l) + " forgives " +
                                   Seconds(l->window) + " s, less than 0.25 s");
            }
            if (l->type == "BOSS") {
                boss = l->window;
            } else {
                leastOther = std::min(leastOther, l->window);
            }
        }
        // A tie is a fault too: the boss has to be strictly tighter than all the others in its
        // section.
        if (boss >= 0.0F && boss >= leastOther) {
            problems.push_back(s->name + ": the boss forgives " + Seconds(boss) +
                               " s, not less than every other level (" + Seconds(leastOther) +
                               " s)");
        }
    }
    for (size_t i = 0; i < defaultOrder.levels.size(); ++i) {
        const LevelBalance* l = level(defaultOrder.levels[i]);
        if (l == nullptr) {
            continue;
        }
        // i is the place in the order, not the id, so the rule covers whichever levels come in the
        // first three places.
        if (i < 3 && l->window < 0.6F) {
            problems.push_back("default order: " + LevelName(*l) + " comes early and forgives " +
                               Seconds(l->window) + " s, less than 0.60 s");
        }
        if (i == 0) {
            continue;
        }
        const LevelBalance* before = level(defaultOrder.levels[i - 1]);
        // A fall of any size is allowed; a rise may be at most 0.1 s unless a reward level comes
        // just before. The extra 1e-4 absorbs rounding, so a step from 0.8 to 0.9 is not reported.
        if (before != nullptr && before->type != "REWARD" &&
            l->window > before->window + 0.1F + 1e-4F) {
            problems.push_back("default order: " + LevelName(*l) + " forgives " +
                               Seconds(l->window) + " s, more than 0.10 s above " +
                               LevelName(*before) + " (" + Seconds(before->window) + " s)");
        }
    }
    return problems;
}

// Builds a folder that looks like the shipped resources but whose Levels hold the given courses.
void MakeResourcesWithCourses(const std::filesystem::path& shipped, const nlohmann::json& courses,
                              const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    // Parsed before the folder is touched, so courses that make it throw leave nothing behind.
    const auto parsed = levelgen::ParseCourses(courses);
    fs::create_directories(folder / "Levels");
    for (const auto& entry : fs::directory_iterator(shipped)) {
        const fs::path target = folder / entry.path().filename();
        // Levels is not linked, or the writes below would go through the link into the shipped
        // folder. symlink_status looks at the link itself, so one whose target is gone still
        // counts as there and create_symlink does not fail on it. This also lets the function run
        // again on the same folder.
        if (entry.path().filename() != "Levels" && !fs::exists(fs::symlink_status(target))) {
            // The path is made absolute because a relative target would be looked up from the
            // link's own folder.
            fs::create_symlink(fs::absolute(entry.path()), target);
        }
    }
    for (const levelgen::CourseDescription& course : parsed) {
        std::ofstream os(folder / "Levels" / ("Level" + std::to_string(course.id) + ".json"),
                         std::ios::binary | std::ios::trunc);
        os << levelgen::FormatLevelJson(levelgen::BuildLevelTemplate(course));
        // One check covers both a file that did not open and a write that failed, since either
        // leaves the stream in a failed state.
        if (!os) {
            throw std::runtime_error("cannot write the levels under " + folder.string());
        }
    }
}

}  // namespace balance
