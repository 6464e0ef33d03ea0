#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The side an animated window slides in from or out to.
enum class AnimationType : int32_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };

// Which open and close slides an animated window plays; the window's animator reads them
// through its "Animation" parameter.
class WindowAnimationSettings : public engine::Component {
public:
    AnimationType openAnimation = AnimationType::Top;
    AnimationType closeAnimation = AnimationType::Top;

    int OpenAnimation() const { return static_cast<int>(openAnimation); }
    int CloseAnimation() const { return static_cast<int>(closeAnimation); }

    static void Describe(engine::TypeBuilder& t);
};

}  // namespace game
