#pragma once

#include "engine/core/Routine.h"

namespace game {

class Window;

// The end every reward window shares once coins were won: the coin counter comes up, the coins
// fly into it (CoinsCounterWindow::ShowScreenCoins), a second later the main screen is back
// and the window closes.
class RewardCoinsFlight {
public:
    static constexpr float kStartDelay = 0.15F;
    static constexpr float kAfterFlight = 1.0F;

    static engine::Routine FlyAndClose(Window& window);
};

}  // namespace game
