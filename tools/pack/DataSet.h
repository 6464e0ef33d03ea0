#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/autogen/ConfRecords.h"

namespace pack {

// Bad design data; the message names the file and the record.
class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One record of the design data and where it came from.
struct SourceRecord {
    std::string file;  // relative to the data folder
    size_t index = 0;  // position in its file, from 0
    std::unique_ptr<game::ConfBase> record;

    // "levels.json, record 0 (ConfGameLevels @game_levels)"
    std::string Where() const;
};

// The design data under dir: every ".json" file below it, in path order. A file holds one
// record object or an array of them; a record names its class under "class" and gives its
// fields by name. A record without "id" takes the id of its string id (Configs::ID); ids must
// be unique and non-zero, string ids unique. Throws PackError.
std::vector<SourceRecord> LoadDataDir(const std::filesystem::path& dir);

// The records of one parsed file; file names the file in errors.
std::vector<SourceRecord> RecordsFromJson(const nlohmann::json& content, const std::string& file);

// Ids unique and non-zero, string ids unique (also by hash). Throws PackError.
void CheckUnique(const std::vector<SourceRecord>& records);

}  // namespace pack
