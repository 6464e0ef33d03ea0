#pragma once

#include "engine/core/Ref.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraTypeEnum.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// One camera of the rig and the phase it shows.
struct CameraItem {
    CameraTypeEnum type = CameraTypeEnum::START;
    engine::Ref<engine::VirtualCamera> camera;
    bool switchable = false;

    static void Describe(engine::TypeBuilder& t);
};

// How one member of a group target counts: its pull on the centre and the room it needs.
struct CameraGroupTargetParameters {
    float Weight = 1.0F;
    float Radius = 1.0F;

    CameraGroupTargetParameters() = default;
    CameraGroupTargetParameters(float weight, float radius) : Weight(weight), Radius(radius) {}
};

}  // namespace game
