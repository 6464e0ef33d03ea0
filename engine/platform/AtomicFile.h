#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace engine {

// Replaces path with data so that a crash at any moment leaves either the old or the new file:
// a temporary beside it is written, flushed and synced, renamed over path, and the folder is
// synced. On failure returns false and sets error (errno-based text); the old file is untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const unsigned char> data,
                         std::string& error);

}  // namespace engine
