/*
 * Lays out a level as JSON text, indented two spaces per depth, with arrays of plain values kept
 * on one line. FormatLevelJson starts Write at depth 0, and Write recurses, appending to a single
 * string; ordered_json keeps members in insertion order.
 */
#include "tools/levelgen/LevelJson.h"

#include <algorithm>

namespace levelgen {

namespace {

bool IsFlat(const nlohmann::ordered_json& array) {
    return std::all_of(array.begin(), array.end(),
                       [](const nlohmann::ordered_json& v) { return v.is_primitive(); });
}

// The caller has already written the indentation and any key, so output starts in place. At depth
// 1, members get four spaces and the closing bracket two.
void Write(const nlohmann::ordered_json& value, int depth, std::string& out) {
    const std::string inner(static_cast<size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<size_t>(depth) * 2, ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            out += first ? "" : ",\n";
            first = false;
            out += inner + nlohmann::ordered_json(key).dump() + ": ";
            Write(member, depth + 1, out);
        }
        out += "\n" + closing + "}";
        return;
    }
    if (value.is_array() && !value.empty() && !IsFlat(value)) {
        out += "[\n";
        bool first = true;
        for (const auto& item : value) {
            out += first ? "" : ",\n";
            first = false;
            out += inner;
            Write(item, depth + 1, out);
        }
        out += "\n" + closing + "]";
        return;
    }
    // Flat and empty arrays arrive here: [[1,2],[3]] puts each inner array on its own line, and an
    // empty one gives "[]".
    if (value.is_array()) {
        out += "[";
        bool first = true;
        for (const auto& item : value) {
            out += first ? "" : ", ";
            first = false;
            out += item.dump();
        }
        out += "]";
        return;
    }
    // Empty objects also end here, as "{}".
    out += value.dump();
}

}  // namespace

std::string FormatLevelJson(const nlohmann::ordered_json& level) {
    std::string out;
    Write(level, 0, out);
    out += "\n";
    return out;
}

}  // namespace levelgen
