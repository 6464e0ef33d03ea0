#pragma once

#include <cstdint>
#include <exception>
#include <string_view>

namespace metagen {

// Every outcome of a record pass. The numbers are part of the save and bundle diagnostics and
// never change; 6, 8 and 9 are unused.
enum class MetaIoError : int32_t {
    NONE = 0,
    NO_SPACE_LEFT_IN_ARRAY = 1,
    HAS_LEFT_SPACE = 2,
    ARRAY_STACK_IS_EMPTY = 3,
    FAIL_READ = 4,
    TYPE_DONT_MATCH = 5,
    DATA_MISSING = 7,
    GENERIC = 10,
};

// The member's name ("FAIL_READ"), or its number for a value outside the enumeration.
std::string_view MetaIoErrorName(MetaIoError err);

// Raised inside a sync pass when a reader or writer reports a code other than NONE;
// Meta::SyncSafe turns it back into the code.
class MetaException : public std::exception {
public:
    explicit MetaException(MetaIoError e) : err(e) {}
    const char* what() const noexcept override;

    MetaIoError err;
};

}  // namespace metagen
