#pragma once

#include <filesystem>
#include <memory>

#include "game/configs/Configs.h"
#include "game/meta/Stream.h"

namespace game {

class ConfigsExtensions {
public:
    // Clear() then Load(source).
    static bool Load(Configs& configs, std::unique_ptr<metagen::Stream> source);
    // Loads a bundle file; its folder becomes the root of its file-reference entries.
    // Throws metagen::StreamError when the file cannot be opened.
    static bool LoadFile(Configs& configs, const std::filesystem::path& path);
};

}  // namespace game
