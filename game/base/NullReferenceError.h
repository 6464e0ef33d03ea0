#pragma once

#include <stdexcept>

namespace game {

// Raised where the game meets a missing object it was told to use.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace game
