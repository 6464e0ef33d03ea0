#pragma once

#include <stdexcept>
#include <typeinfo>

namespace engine {

// Raised when code reaches through a Ref<T> that was never set or whose object has been
// destroyed. Callbacks and routines do not catch it: the frame's guard logs it and the frame
// goes on, as with any other error escaping game logic.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Out of line, so that the inline fast path of Ref stays a single test.
[[noreturn]] void ThrowMissingReference(const std::type_info& type, bool wasSet);

}  // namespace engine
