/*
 * Holds typed settings in a map and moves them to and from a JSON file. Construction loads the
 * file; setters and deletions change only the map and raise _dirty, and Save writes the whole map
 * when that flag is set. In the file each value is an object with a single member whose key names
 * its kind, so Encode and Decode must agree on those names.
 */
#include "engine/platform/Preferences.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/EngineLog.h"

namespace engine {

namespace {

// Each value keeps its kind in the file, so an int stored stays an int when read back. JSON has
// no NaN or infinity (a plain dump writes null, which would make the whole file unreadable on
// the next start), so those floats are written as the strings "nan", "inf" and "-inf".
nlohmann::json Encode(const Preferences::Value& v) {
    if (const int* i = std::get_if<int>(&v)) {
        // The nested braces build an object, not an array: 5 becomes {"int": 5}.
        return {{"int", *i}};
    }
    if (const float* f = std::get_if<float>(&v)) {
        if (std::isnan(*f)) {
            return {{"float", "nan"}};
        }
        if (std::isinf(*f)) {
            return {{"float", *f > 0 ? "inf" : "-inf"}};
        }
        return {{"float", *f}};
    }
    return {{"string", std::get<std::string>(v)}};
}

// Returns nothing for whatever it cannot represent, and Decode turns that into an exception. Whole
// numbers are accepted too, so {"float": 2} reads as 2.0.
std::optional<float> DecodeFloat(const nlohmann::json& value) {
    if (value.is_number()) {
        // A double beyond float's range does not convert; such a file was not written by us.
        const double d = value.get<double>();
        // Checked before the cast, because converting an out-of-range double to float is
        // undefined. For example 1e39 exceeds the float maximum of about 3.4e38 and is refused.
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
            return static_cast<float>(d);
        }
        return std::nullopt;
    }
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s == "nan") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (s == "inf" || s == "-inf") {
            const float inf = std::numeric_limits<float>::infinity();
            return s == "inf" ? inf : -inf;
        }
    }
    return std::nullopt;
}

// Throws on anything but exactly one known kind with a matching value; Load catches it and treats
// the whole file as unreadable.
Preferences::Value Decode(const nlohmann::json& j) {
    if (!j.is_object() || j.size() != 1) {
        throw std::runtime_error("a value must be an object with one of int, float, string");
    }
    // Hold the iterator itself: the items() proxy is a temporary.
    const auto entry = j.begin();
    const std::string& kind = entry.key();
    const nlohmann::json& value = entry.value();
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each is
    // compared in its own type. 3000000000 is above 2147483647 and is refused, while -5 takes the
    // signed branch and passes.
    if (kind == "int" && value.is_number_integer()) {
        // Wider numbers would wrap into some other setting; refuse them instead.
        const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= INT32_MAX
                                                     : value.get<int64_t>() >= INT32_MIN &&
                                                           value.get<int64_t>() <= INT32_MAX;
        if (!fits) {
            throw std::runtime_error("int value out of range");
        }
        return static_cast<int>(value.get<int64_t>());
    }
    if (kind == "float") {
        // A float that does not decode falls through to the throw at the end.
        if (std::optional<float> f = DecodeFloat(value)) {
            return *f;
        }
    }
    if (kind == "string" && value.is_string()) {
        return value.get<std::string>();
    }
    throw std::runtime_error("bad value of kind '" + kind + "'");
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file)) {
    Load();
}

void Preferences::Load() {
    std::error_code ec;
    // The error_code overload does not throw: a path whose status cannot be read counts as
    // missing, and the store starts empty.
    if (_file.empty() || !std::filesystem::exists(_file, ec)) {
        return;
    }
    try {
        std::ifstream in(_file, std::ios::binary);
        const nlohmann::json root = nlohmann::json::parse(in);
        if (!root.is_object()) {
            throw std::runtime_error("the file is not a JSON object");
        }
        for (const auto& [key, value] : root.items()) {
            // Entries go straight into the map, so a bad one can leave earlier ones behind; the
            // handler clears them, and a file is taken whole or not at all.
            _values[key] = Decode(value);
        }
    } catch (const std::exception& e) {
        _values.clear();
        const std::filesystem::path aside = _file.string() + ".bad";
        // Moved out of the way because the next successful Save would otherwise replace the
        // damaged file. The error_code form keeps a failed rename from throwing out of the
        // constructor.
        std::filesystem::rename(_file, aside, ec);
        EngineLog::Error("Preferences " + _file.string() + " are unreadable (" + e.what() +
                         "); kept as " + aside.string() + ", starting empty");
    }
}

// The pointer refers into the map and holds only until that entry is erased.
const Preferences::Value* Preferences::Find(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

bool Preferences::HasKey(const std::string& key) const {
    return Find(key) != nullptr;
}

void Preferences::DeleteKey(const std::string& key) {
    // Or-ing keeps an earlier unsaved change pending; erasing a key that does not exist leaves the
    // flag as it was.
    _dirty |= _values.erase(key) > 0;
}

void Preferences::DeleteAll() {
    _dirty |= !_values.empty();
    _values.clear();
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    const Value* v = Find(key);
    // get_if gives null for another kind, so nothing is converted: after SetInt("volume", 1),
    // GetFloat("volume", 0.5F) returns 0.5.
    const int* i = v != nullptr ? std::get_if<int>(v) : nullptr;
    return i != nullptr ? *i : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    const Value* v = Find(key);
    const float* f = v != nullptr ? std::get_if<float>(v) : nullptr;
    return f != nullptr ? *f : fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    const Value* v = Find(key);
    const std::string* s = v != nullptr ? std::get_if<std::string>(v) : nullptr;
    return s != nullptr ? *s : fallback;
}

void Preferences::SetInt(const std::string& key, int value) {
    // Replaces a value of any kind under this key. The store becomes dirty even when the value is
    // the same.
    _values[key] = value;
    _dirty = true;
}

void Preferences::SetFloat(const std::string& key, float value) {
    _values[key] = value;
    _dirty = true;
}

void Preferences::SetString(const std::string& key, std::string value) {
    _values[key] = std::move(value);
    _dirty = true;
}

bool Preferences::Save() {
    // An in-memory store reports success here but stays dirty, since nothing was written.
    if (!_dirty || _file.empty()) {
        return true;
    }
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        root[key] = Encode(value);
    }
    const std::string text = root.dump(2);
    std::error_code ec;
    // The result is ignored on purpose: if the folder is still missing, the write below fails and
    // reports it.
    std::filesystem::create_directories(_file.parent_path(), ec);
    std::string error;
    if (!WriteFileAtomically(
            _file, {reinterpret_cast<const unsigned char*>(text.data()), text.size()}, error)) {
        EngineLog::Error("Preferences not saved: " + error);
        return false;
    }
    // Cleared only after a successful write, so a failed Save is tried again by the next call.
    _dirty = false;
    return true;
}

}  // namespace engine
