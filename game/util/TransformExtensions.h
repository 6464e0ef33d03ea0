#pragma once

#include "engine/core/Transform.h"

namespace game {

class TransformExtensions {
public:
    // Sets the local position's y, keeping x and z.
    static void SetLocalPositionY(engine::Transform& transform, float value) {
        engine::Vec3 p = transform.localPosition();
        p.y = value;
        transform.SetLocalPosition(p);
    }
};

}  // namespace game
