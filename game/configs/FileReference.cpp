/*
 * Turns the path written in a file-reference entry into a normalised file system path, or none
 * when it cannot be used. Nothing here touches the disk.
 */
#include "game/configs/FileReference.h"

#include <algorithm>
#include <string>

#include "game/meta/Utf8.h"

namespace game {

namespace {

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t n = metagen::Utf8::ValidSequenceLength(text.substr(i));
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> ResolveFileReference(const std::filesystem::path& root,
                                                          std::string_view path) {
    if (path.empty() || !IsValidUtf8(path) || path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    // Paths are UTF-8 on every platform the game ships on.
    const std::filesystem::path written(text);
    // Tested before the root, so an absolute path resolves even when root is empty.
    if (written.is_absolute()) {
        return written.lexically_normal();
    }
    if (root.empty()) {
        return std::nullopt;
    }
    // Normalising is purely textual: root "a/b" with "..\c" becomes "a/b/../c" and then "a/c".
    return (root / written).lexically_normal();
}

}  // namespace game
