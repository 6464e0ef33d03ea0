/*
 * Lists _shake for the type registry and plays it on request; with no shake set, Shake() does
 * nothing.
 */
#include "game/camera/CameraFeedbacks.h"

#include "engine/resources/TypeRegistry.h"

namespace game {

void CameraFeedbacks::Describe(engine::TypeBuilder& t) {
    t.Field("_shake", &CameraFeedbacks::_shake);
}

void CameraFeedbacks::Shake() {
    if (engine::ShakeFeedback* shake = _shake.get()) {
        shake->Play();
    }
}

}  // namespace game
