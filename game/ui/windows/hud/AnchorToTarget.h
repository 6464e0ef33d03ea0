#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class GameObject;
class TypeBuilder;
}  // namespace engine

namespace game {

// Keeps a canvas element over a point of the world (a racer's head): after every frame's
// updates it goes where the main camera shows the target, plus a canvas offset.
class AnchorToTarget : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnStart() override;
    void OnLateUpdate() override;

    void SetOffsets(const engine::Vec3& offset, const engine::Vec3& localOffset) {
        _offset = offset;
        _localOffset = localOffset;
    }

    engine::Ref<engine::GameObject> Target;

private:
    engine::Vec3 _offset{0.0F};
    engine::Vec3 _localOffset{0.0F};
    engine::Ref<engine::Canvas> _canvas;
    bool _shown = false;
};

}  // namespace game
