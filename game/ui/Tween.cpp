#include "game/ui/Tween.h"

#include "engine/core/World.h"

namespace game {

engine::Routine Tween::DoTween(float time, std::function<void(float)> update) {
    // The clock of the world running this routine, whichever world is the newest.
    const engine::Time& clock = (co_await engine::ThisWorld{}).time();
    float t = 0.0F;
    while (t < time) {
        update(t / time);
        co_await engine::NextFrame{};
        t += clock.deltaTime;
    }
    update(1.0F);
}

}  // namespace game
