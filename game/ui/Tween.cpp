#include "game/ui/Tween.h"

#include "engine/core/World.h"

namespace game {

engine::Routine Tween::DoTween(float time, std::function<void(float)> update) {
    float t = 0.0F;
    while (t < time) {
        update(t / time);
        co_await engine::NextFrame{};
        t += engine::World::Current().time().deltaTime;
    }
    update(1.0F);
}

}  // namespace game
