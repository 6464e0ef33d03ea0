/*
 * Gives static access to the camera rig of whichever world is current, with rig, feedbacks, events
 * and subscription tokens held in one State per world. LoadController() must run before
 * LoadFeedbacks(), which searches the rig's object. Rig events are passed on to the State's own
 * events, so listeners can subscribe before the rig exists. Calls meant for the rig go through
 * Controller(), which throws while none is loaded.
 */
#include "game/camera/CameraManager.h"

#include "engine/core/World.h"
#include "game/base/Assets.h"

namespace game {

namespace {

constexpr const char* kControllerPath = "Main/CameraController";

}  // namespace

CameraManager::State& CameraManager::Local() {
    return engine::World::Current().Local<State>();
}

engine::Event<>& CameraManager::OnCameraChanged() {
    return Local().onCameraChanged;
}

engine::Event<>& CameraManager::OnCameraBlendEnded() {
    return Local().onCameraBlendEnded;
}

void CameraManager::LoadController() {
    State& state = Local();
    if (!state.controller) {
        state.controller = Assets::CreateImmortal<CameraController>(kControllerPath);
    }
    CameraController& controller = *state.controller;
    // The state outlives every object of its world, so the forwarding may point into it.
    engine::Event<>* changed = &state.onCameraChanged;
    engine::Event<>* ended = &state.onCameraBlendEnded;
    // Dropping the previous subscription first keeps one forwarding per event when
    // LoadController() runs again; otherwise a second call would raise each static event twice.
    controller.OnCameraChanged.Unsubscribe(state.changedToken);
    state.changedToken = controller.OnCameraChanged.Subscribe([changed] { changed->Raise(); });
    controller.OnCameraBlendEnded.Unsubscribe(state.blendEndedToken);
    state.blendEndedToken = controller.OnCameraBlendEnded.Subscribe([ended] { ended->Raise(); });
}

void CameraManager::LoadFeedbacks() {
    State& state = Local();
    CameraFeedbacks* feedbacks = nullptr;
    if (CameraController* controller = state.controller.get()) {
        feedbacks = controller->gameObject().GetComponentInChildren<CameraFeedbacks>(true);
    }
    if (feedbacks == nullptr) {
        // Cleared before the throw, so Feedbacks() returns none rather than the feedbacks of an
        // earlier load.
        state.feedbacks.reset();
        throw NullReferenceError("Camera feedbacks is null");
    }
    state.feedbacks = feedbacks;
}

CameraController& CameraManager::Controller() {
    CameraController* controller = ControllerOrNull();
    if (controller == nullptr) {
        throw NullReferenceError("The camera rig is not loaded (CameraManager.Init)");
    }
    return *controller;
}

// Asks for the world without requiring one, so HasController() answers false when no world is
// current, and Controller() turns both cases into the same error.
CameraController* CameraManager::ControllerOrNull() {
    engine::World* world = engine::World::CurrentOrNull();
    return world != nullptr ? world->Local<State>().controller.get() : nullptr;
}

engine::Transform* CameraManager::GetTarget() {
    CameraTargetFollower* follower = Controller().TargetFollower();
    return follower != nullptr ? follower->GetTarget() : nullptr;
}

engine::TargetGroup* CameraManager::GetTargetGroup() {
    engine::Transform* target = GetTarget();
    return target != nullptr ? target->gameObject().GetComponent<engine::TargetGroup>() : nullptr;
}

CameraFeedbacks* CameraManager::Feedbacks() {
    engine::World* world = engine::World::CurrentOrNull();
    return world != nullptr ? world->Local<State>().feedbacks.get() : nullptr;
}

}  // namespace game
