#pragma once

#include <cstdint>
#include <string>
#include <system_error>

namespace game {

// How storage failures reach the game: as std::system_error (or a subclass such as
// std::filesystem::filesystem_error) whose code carries the platform's result. On POSIX that is
// an errno value in the generic or system category; a Windows result code (an HRESULT or a
// Win32 error) goes in the category below, so that both kinds can be told apart.
const std::error_category& WindowsResultCategory();

inline std::error_code WindowsResultCode(uint32_t result) {
    return {static_cast<int>(result), WindowsResultCategory()};
}

// A failed storage operation with the platform's result code.
class StorageError : public std::system_error {
public:
    StorageError(std::error_code code, const std::string& what) : std::system_error(code, what) {}
    // From an errno value of a failed POSIX call.
    static StorageError FromErrno(int err, const std::string& what) {
        return {std::error_code(err, std::generic_category()), what};
    }
};

}  // namespace game
