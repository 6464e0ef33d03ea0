#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine {
class TypeBuilder;
class VirtualCamera;
}  // namespace engine

namespace game {

// Keeps what a camera shows across screen shapes: with WidthOrHeight 0 the horizontal view of
// the reference screen, with 1 the vertical view, values between blend. A perspective camera
// changes its field of view (and the lens of every virtual camera under its parent, which the
// brain copies back onto it); an orthographic one its size.
class CameraConstantWidth : public engine::Component {
public:
    float WidthOrHeight = 0.0F;
    engine::Ref<engine::Camera> componentCamera;

    static void Describe(engine::TypeBuilder& t);

    // The vertical field of view, in degrees, that shows the horizontal field of view h on a
    // screen of width / height a (and the other way round with 1 / a).
    static float Fov(float h, float a);

    float initialFov() const { return _initialFov; }
    float horizontalFov() const { return _horizontalFov; }
    float targetAspect() const { return _targetAspect; }

    // Fits the camera to the current screen.
    void Apply();

    void OnCreate() override;
    void OnEnable() override { Apply(); }
    void OnUpdate() override;

private:
    engine::Vec2 _defaultResolution{360.0F, 640.0F};
    bool _debug = false;
    float _initialSize = 0.0F;
    float _targetAspect = 0.5625F;
    float _initialFov = 0.0F;
    float _horizontalFov = 120.0F;
    std::vector<engine::VirtualCamera*> _lenses;  // scratch, kept so a frame allocates nothing
};

}  // namespace game
