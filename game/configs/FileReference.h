#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace game {

// Where a file-reference entry's path leads. The bundle is the game's own content, so its paths
// are taken as the packer wrote them: an absolute path as it stands, a relative one from root
// (the bundle's folder), ".." parts and symbolic links included. "\" separates parts as "/" does,
// for content prepared on Windows. None for an empty path, one holding NUL or invalid UTF-8, and
// a relative path when there is no root to start from.
std::optional<std::filesystem::path> ResolveFileReference(const std::filesystem::path& root,
                                                          std::string_view path);

}  // namespace game
