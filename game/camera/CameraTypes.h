#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the rig's components (CameraController, CameraFeedbacks, CameraTargetFollower,
// CameraConstantWidth, "Game.CameraManager"), CameraItem and the CameraTypeEnum names.
void RegisterCameraTypes(engine::TypeRegistry& registry);

}  // namespace game
