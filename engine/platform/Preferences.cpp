#include "engine/platform/Preferences.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/EngineLog.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {

// Each value keeps its kind in the file, so an int stored stays an int when read back.
nlohmann::json Encode(const Preferences::Value& v) {
    if (const int* i = std::get_if<int>(&v)) {
        return {{"int", *i}};
    }
    if (const float* f = std::get_if<float>(&v)) {
        return {{"float", *f}};
    }
    return {{"string", std::get<std::string>(v)}};
}

Preferences::Value Decode(const nlohmann::json& j) {
    if (!j.is_object() || j.size() != 1) {
        throw std::runtime_error("a value must be an object with one of int, float, string");
    }
    const auto& [kind, value] = *j.items().begin();
    if (kind == "int" && value.is_number_integer()) {
        return value.get<int>();
    }
    if (kind == "float" && value.is_number()) {
        return value.get<float>();
    }
    if (kind == "string" && value.is_string()) {
        return value.get<std::string>();
    }
    throw std::runtime_error("bad value of kind '" + kind + "'");
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file)) { Load(); }

void Preferences::Load() {
    std::error_code ec;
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
            _values[key] = Decode(value);
        }
    } catch (const std::exception& e) {
        _values.clear();
        const std::filesystem::path aside = _file.string() + ".bad";
        std::filesystem::rename(_file, aside, ec);
        EngineLog::Error("Preferences " + _file.string() + " are unreadable (" + e.what() +
                         "); kept as " + aside.string() + ", starting empty");
    }
}

const Preferences::Value* Preferences::Find(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

bool Preferences::HasKey(const std::string& key) const { return Find(key) != nullptr; }

void Preferences::DeleteKey(const std::string& key) { _dirty |= _values.erase(key) > 0; }

void Preferences::DeleteAll() {
    _dirty |= !_values.empty();
    _values.clear();
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    const Value* v = Find(key);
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
    if (!_dirty || _file.empty()) {
        return true;
    }
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        root[key] = Encode(value);
    }
    const std::string text = root.dump(2);
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    std::string error;
    if (!WriteFileAtomically(
            _file, {reinterpret_cast<const unsigned char*>(text.data()), text.size()}, error)) {
        EngineLog::Error("Preferences not saved: " + error);
        return false;
    }
    _dirty = false;
    return true;
}

}  // namespace engine
