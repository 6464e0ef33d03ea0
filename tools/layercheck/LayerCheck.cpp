/*
 * Finds quoted includes of game/ headers that point up the layer order. CheckLayers reads the
 * order, collects the source files under engine/ and game/ and passes each to CheckFile, which
 * appends to one shared list of violations. A library's index in the order is its rank, so
 * comparing two indices decides whether an include is allowed. Files are matched line by line as
 * text, with no preprocessing.
 */
#include "tools/layercheck/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <stdexcept>

namespace tools {

namespace {

namespace fs = std::filesystem;

// Only the last extension counts, so "Config.h.in" is accepted through ".in".
bool IsSource(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".in";
}

// The library a path below game/ belongs to: the longest listed folder that holds it, so that
// "ui/windows/X.h" is in ui/windows and "ui/X.h" in ui.
std::optional<size_t> LibraryOf(const std::vector<std::string>& order, const std::string& below) {
    std::optional<size_t> best;
    for (size_t i = 0; i < order.size(); ++i) {
        // The slash makes the match end at a folder boundary: "ui" holds "ui/X.h" but not
        // "uikit/X.h".
        const std::string prefix = order[i] + "/";
        if (below.starts_with(prefix) && (!best || order[i].size() > order[*best].size())) {
            best = i;
        }
    }
    return best;
}

void CheckFile(const fs::path& root, const fs::path& file, const std::vector<std::string>& order,
               std::vector<LayerViolation>& out) {
    const std::string rel = fs::relative(file, root).generic_string();
    const bool inEngine = rel.starts_with("engine/");
    std::optional<size_t> own;
    if (!inEngine) {
        // CheckLayers walks only engine/ and game/, so rel starts with "game/" here. A file
        // directly in game/ matches no library and leaves own empty.
        own = LibraryOf(order, rel.substr(std::string("game/").size()));
    }
    // The backslash before the last quote is needed: without it, the parenthesis and quote
    // together would end the raw string early.
    static const std::regex kInclude(R"(^\s*#\s*include\s*"(game/[^"]+)\")");
    std::ifstream in(file);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        std::smatch m;
        if (!std::regex_search(text, m, kInclude)) {
            continue;
        }
        const std::string include = m[1].str();
        auto report = [&](std::string reason) {
            out.push_back(LayerViolation{rel, line, include, std::move(reason)});
        };
        // This comes first because own is never looked up for engine files.
        if (inEngine) {
            report("engine/ never includes game/");
            continue;
        }
        const auto target = LibraryOf(order, include.substr(std::string("game/").size()));
        if (!target) {
            report("not in a library of game/layers.txt");
        } else if (!own) {
            report("the including folder is not in game/layers.txt");
        } else if (*target > *own) {
            // With the order core, ui, a core file including a ui header has 1 > 0 and is
            // reported; equal ranks pass, so a library may include itself.
            report("game/" + order[*own] + " is below game/" + order[*target]);
        }
    }
}

}  // namespace

std::vector<std::string> ReadLayerOrder(const fs::path& layersFile) {
    std::ifstream in(layersFile);
    if (!in) {
        throw std::runtime_error("cannot read " + layersFile.string());
    }
    std::vector<std::string> order;
    std::string line;
    while (std::getline(in, line)) {
        // On a blank line the search returns npos, and erasing that many characters empties the
        // line.
        line.erase(0, line.find_first_not_of(" \t"));
        // With nothing left, npos + 1 wraps to 0, which is a valid position. Dropping "\r" lets
        // files with Windows line endings match.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty() && line.front() != '#') {
            order.push_back(line);
        }
    }
    if (order.empty()) {
        throw std::runtime_error(layersFile.string() + " lists no libraries");
    }
    return order;
}

std::vector<LayerViolation> CheckLayers(const fs::path& root) {
    const std::vector<std::string> order = ReadLayerOrder(root / "game" / "layers.txt");
    std::vector<fs::path> files;
    for (const char* top : {"engine", "game"}) {
        // Iterating a folder that does not exist would throw, so a tree without engine/ is skipped
        // here.
        if (!fs::is_directory(root / top)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (entry.is_regular_file() && IsSource(entry.path())) {
                files.push_back(entry.path());
            }
        }
    }
    // Directory iteration has no specified order; sorting keeps the report the same between runs.
    std::sort(files.begin(), files.end());
    std::vector<LayerViolation> out;
    for (const fs::path& file : files) {
        CheckFile(root, file, order, out);
    }
    return out;
}

std::string Describe(const LayerViolation& v) {
    return v.file.generic_string() + ":" + std::to_string(v.line) + ": includes \"" + v.include +
           "\": " + v.reason;
}

}  // namespace tools
