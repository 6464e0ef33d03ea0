#pragma once

#include <cstdint>

namespace game {

// Which coin amount the coin counter shows.
enum class SyncCoinsTextType : int32_t {
    ALL = 0,      // saved coins plus the session's
    SESSION = 1,  // the session's earned coins only
    SAVE = 2,     // the saved coins only
};

}  // namespace game
