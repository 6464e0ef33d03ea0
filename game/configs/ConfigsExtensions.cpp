/*
 * Replaces what a Configs holds with the contents of a stream or a bundle file. LoadFile opens the
 * file first, so a failed open leaves both the entries and the file root unchanged.
 */
#include "game/configs/ConfigsExtensions.h"

#include "game/meta/FileStream.h"

namespace game {

bool ConfigsExtensions::Load(Configs& configs, std::unique_ptr<metagen::Stream> source) {
    configs.Clear();
    return configs.Load(std::move(source));
}

bool ConfigsExtensions::LoadFile(Configs& configs, const std::filesystem::path& path) {
    auto file =
        std::make_unique<metagen::FileStream>(path.string(), metagen::FileStream::Mode::Read);
    // A bare file name has an empty parent path, and an empty root would leave relative file
    // references unresolved, so "." stands in.
    configs.SetFileRoot(path.parent_path().empty() ? std::filesystem::path(".")
                                                   : path.parent_path());
    return Load(configs, std::move(file));
}

}  // namespace game
