#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The outcome kinds of a save file operation. The numbers appear in diagnostics and never change.
enum class PersistCode : int32_t {
    OK = 0,
    DATA_ERR = 1,          // encoding or decoding the record failed
    IO_ERR = 2,            // a file or cipher operation failed
    IO_ERR_DISK_FULL = 3,  // a write failed because the storage is full
    NO_FILE = 4,           // there is no save file to load
    NOT_READY = 5,         // reserved; the store never reports it
    NO_SECRET = 6,         // the password is empty
};

// "OK", "DATA_ERR", ...; the number for a value outside the enumeration.
std::string PersistCodeName(PersistCode code);

// The result of every save file operation: nothing the store does raises to its caller.
struct PersistError {
    PersistCode Code = PersistCode::OK;
    std::optional<std::string> Description;
    int64_t Bytes = 0;  // on success: the size of the record's MessagePack form

    PersistError() = default;
    PersistError(PersistCode code, std::optional<std::string> description, int64_t bytes)
        : Code(code), Description(std::move(description)), Bytes(bytes) {}

    operator PersistCode() const { return Code; }
    explicit operator int() const { return static_cast<int>(Code); }
    bool IsOk() const { return Code == PersistCode::OK; }

    // "OK, 352 bytes" on success, otherwise the code and its description in brackets:
    // "NO_FILE()", "IO_ERR(wrong final block length)".
    std::string ToString() const;
};

}  // namespace game
