/*
 * Runs the closing sequence of a reward window as one routine, each step waiting for the one
 * before.
 */
#include "game/ui/windows/rewards/RewardCoinsFlight.h"

#include "engine/core/World.h"
#include "game/ui/UI.h"
#include "game/ui/Window.h"
#include "game/ui/windows/CoinsCounterWindow.h"
#include "game/ui/windows/MainWindow.h"

namespace game {

engine::Routine RewardCoinsFlight::FlyAndClose(Window& window) {
    // The waits add up to more than a second, in which the window may go; the reference is checked
    // before the close.
    engine::Ref<Window> owner = &window;
    CoinsCounterWindow* counter = UI::ShowWindow<CoinsCounterWindow>();
    counter->SyncCoinsCounter(SyncCoinsTextType::ALL, false);
    co_await engine::Seconds{kStartDelay};
    engine::World& world = co_await engine::ThisWorld{};
    if (CoinsCounterWindow* shown = UI::GetOrCreateWindow<CoinsCounterWindow>()) {
        const engine::RoutineHandle flight = shown->ShowScreenCoins();
        // The flight is a routine of its own, so its end is found by asking the world about its
        // handle.
        co_await engine::Until([&world, flight] { return !world.IsRunning(flight); });
    }
    co_await engine::Seconds{kAfterFlight};
    UI::ShowWindow<MainWindow>();
    UI::ShowWindow<CoinsCounterWindow>();
    if (Window* w = owner.get()) {
        w->Close();
    }
}

}  // namespace game
