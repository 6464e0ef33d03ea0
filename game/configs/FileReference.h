#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace game {

// Where a file-reference entry's path leads, or none when it would leave root. The path is
// UTF-8 and relative, with "/" or "\" between its parts; empty paths, absolute ones, drive
// letters, ".." parts, NUL or invalid UTF-8 are refused, and so is a path that reaches outside
// root through a symbolic link.
std::optional<std::filesystem::path> ResolveFileReference(const std::filesystem::path& root,
                                                          std::string_view path);

}  // namespace game
