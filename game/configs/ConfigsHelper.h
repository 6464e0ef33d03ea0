#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/configs/Configs.h"

namespace game {

// The configuration as the content tools see it: loaded once from the shipped resource and kept
// with the list of its string ids (what a record picker offers).
class ConfigsHelper {
public:
    static constexpr std::string_view kBundleResource = "ext_config/configs/packed_bundle";

    // Loads the bundle resource afresh and keeps it with its list. A missing resource raises
    // CheckError "File ext_config/configs/packed_bundle not found.".
    static Configs& LoadConfigs(const engine::Resources& resources);
    // The kept values, loading first when there are none.
    static Configs& GetConfigs(const engine::Resources& resources);
    static const std::vector<std::string>& GetConfigsList(const engine::Resources& resources);
    // Drops the kept values.
    static void Reset();

    // True when the file's CRC-32 is crc; a difference is logged (Log::Error) as
    // "File CRC32 error: <path> <actual> VS <expected>"; a file that cannot be read is false.
    static bool CheckFileCRC32(const std::string& path, uint32_t crc);

private:
    struct Kept {
        std::unique_ptr<Configs> configs;
        std::vector<std::string> list;
    };
    static Kept& kept();
};

// Marks a text field of a component as a string id picked from GetConfigsList(), optionally
// narrowed by filter. It has no effect at run time.
struct MetagenConfigAttribute {
    std::string_view filter;
};

}  // namespace game
