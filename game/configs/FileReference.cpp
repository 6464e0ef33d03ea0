#include "game/configs/FileReference.h"

#include <string>
#include <system_error>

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

// The path's parts, or none when one of them climbs out or the path is not relative.
std::optional<std::filesystem::path> RelativeParts(std::string_view text) {
    if (text.empty() || !IsValidUtf8(text) || text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    if (text.front() == '/' || text.front() == '\\' || (text.size() >= 2 && text[1] == ':')) {
        return std::nullopt;
    }
    std::filesystem::path relative;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view part = text.substr(start, end - start);
        if (part == "..") {
            return std::nullopt;
        }
        if (!part.empty() && part != ".") {
            // Paths are UTF-8 on every platform the game ships on.
            relative /= std::filesystem::path(std::string(part));
        }
        start = end + 1;
    }
    if (relative.empty()) {
        return std::nullopt;
    }
    return relative;
}

bool IsUnder(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) {
            continue;  // the trailing separator of a folder path
        }
        if (p == path.end() || *p != *r) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> ResolveFileReference(const std::filesystem::path& root,
                                                          std::string_view path) {
    if (root.empty()) {
        return std::nullopt;
    }
    const std::optional<std::filesystem::path> relative = RelativeParts(path);
    if (!relative) {
        return std::nullopt;
    }
    std::error_code ec;
    const std::filesystem::path real_root = std::filesystem::weakly_canonical(root, ec);
    if (ec) {
        return std::nullopt;
    }
    const std::filesystem::path target =
        std::filesystem::weakly_canonical(real_root / *relative, ec);
    if (ec || !IsUnder(target, real_root)) {
        return std::nullopt;
    }
    return target;
}

}  // namespace game
