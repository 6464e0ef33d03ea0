#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// The persistent key-value store of ints, floats and strings, kept in one JSON file that is
// replaced atomically. Changes stay in memory until Save (the world saves on pause and quit).
class Preferences {
public:
    using Value = std::variant<int, float, std::string>;

    // An empty path keeps everything in memory. A file that cannot be read is moved aside
    // (".bad") and reported, and the store starts empty: the game must start all the same.
    explicit Preferences(std::filesystem::path file = {});

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0F) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);

    // Writes the file when something changed; false (and a log line) when it could not.
    bool Save();
    bool dirty() const { return _dirty; }
    const std::filesystem::path& file() const { return _file; }

private:
    void Load();
    const Value* Find(const std::string& key) const;

    std::filesystem::path _file;
    std::map<std::string, Value> _values;
    bool _dirty = false;
};

}  // namespace engine
