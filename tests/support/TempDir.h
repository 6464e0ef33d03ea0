/*
 * Gives a test its own scratch directory on disk, with whole-file helpers to fill it and read it
 * back. The constructor creates the directory, the paths handed out point below it, and the
 * destructor deletes the tree, so files behind those paths are gone once the object is.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace test_support {

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X's in place, so the string must be writable and names the real
        // directory only after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varnolt-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        _path = pattern;
    }
    ~TempDir() {
        // With an error code a failed removal is dropped; an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(std::string_view name) const { return _path / name; }
    std::string File(std::string_view name) const { return (_path / name).string(); }
    // Writes text to name below the directory, creating the folders on the way.
    void Write(std::string_view name, const std::string& text) const {
        const std::filesystem::path file = _path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path _path;
};

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held; unlike TempDir::Write it creates no folders.
inline void WriteAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace test_support
