#pragma once

#include "engine/core/MissingReferenceError.h"

namespace game {

// Raised where the game meets a missing object it was told to use, with a message of its own.
// A kind of the engine's missing-reference error, so that one catch serves both the game's
// checks and a Ref reached while its object is gone.
class NullReferenceError : public engine::MissingReferenceError {
public:
    using engine::MissingReferenceError::MissingReferenceError;
};

}  // namespace game
