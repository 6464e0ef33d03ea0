#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/pack/DataSet.h"

namespace pack {

struct PackOptions {
    // Records whose bytes reach this size are stored LZ4-compressed, when that is smaller.
    size_t lz4_min_size = 256;
    uint32_t version = 1;
};

struct PackStats {
    size_t entries = 0;
    size_t lz4_entries = 0;
    size_t bytes = 0;
};

// The bundle of records, in their order.
std::vector<uint8_t> PackRecords(const std::vector<SourceRecord>& records,
                                 const PackOptions& options, PackStats* stats = nullptr);

// Writes bytes to path through a temporary file beside it, creating the folder; a failed
// write leaves any previous file as it was. Throws PackError.
void WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Every entry of the bundle file with its decoded record:
//   {"version": V, "entries": [{"id", "class", "format", "size", "strid", "record"}, ...]}
// where "record" is the record as the design data writes it. An entry that does not decode gets
// "error" in place of "record" and its text in errors. Throws PackError when the bundle itself
// does not load.
nlohmann::json DumpBundle(const std::filesystem::path& bundle, std::vector<std::string>& errors);

}  // namespace pack
