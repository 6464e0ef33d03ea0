/*
 * Turns record pass codes into text for messages, without allocating: the returned views refer to
 * string literals, so they stay valid for the whole run.
 */
#include "game/meta/MetaIoError.h"

namespace metagen {

std::string_view MetaIoErrorName(MetaIoError err) {
    switch (err) {
        case MetaIoError::NONE:
            return "NONE";
        case MetaIoError::NO_SPACE_LEFT_IN_ARRAY:
            return "NO_SPACE_LEFT_IN_ARRAY";
        case MetaIoError::HAS_LEFT_SPACE:
            return "HAS_LEFT_SPACE";
        case MetaIoError::ARRAY_STACK_IS_EMPTY:
            return "ARRAY_STACK_IS_EMPTY";
        case MetaIoError::FAIL_READ:
            return "FAIL_READ";
        case MetaIoError::TYPE_DONT_MATCH:
            return "TYPE_DONT_MATCH";
        case MetaIoError::DATA_MISSING:
            return "DATA_MISSING";
        case MetaIoError::GENERIC:
            return "GENERIC";
    }
    static constexpr std::string_view kNumbers[] = {"0", "1", "2", "3", "4",
                                                    "5", "6", "7", "8", "9"};
    // Reached only by values with no enumerator: 6 gives "6", while 11 or -1 falls outside the
    // table and gives "?".
    const auto n = static_cast<int32_t>(err);
    return n >= 0 && n < 10 ? kNumbers[n] : "?";
}

// The text is the same for every code; a handler has to look at err to tell failures apart.
const char* MetaException::what() const noexcept {
    return "MetaException";
}

}  // namespace metagen
