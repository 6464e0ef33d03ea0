/*
 * Refits a camera's lens to the screen's aspect ratio. OnCreate records the authored lens as a
 * baseline, and Apply computes from that baseline, not from the camera's current values, so
 * repeated calls do not accumulate. Apply does nothing until OnCreate has stored the camera. With
 * _debug set it runs again on each update.
 */
#include "game/camera/CameraConstantWidth.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/base/NullReferenceError.h"

namespace game {

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0F, 1.0F);
}

constexpr float kDegrees = 180.0F / std::numbers::pi_v<float>;

}  // namespace

void CameraConstantWidth::Describe(engine::TypeBuilder& t) {
    t.Field("_defaultResolution", &CameraConstantWidth::_defaultResolution)
        .Field("WidthOrHeight", &CameraConstantWidth::WidthOrHeight)
        .Field("_debug", &CameraConstantWidth::_debug);
}

float CameraConstantWidth::Fov(float h, float a) {
    // Halves the angle in radians, scales its tangent by 1 / a and converts back. Fov(80, 1 /
    // 0.5625) gives about 50.5, and Fov(50.5, 0.5625) returns to about 80.
    return 2.0F * std::atan(std::tan(h / kDegrees / 2.0F) / a) * kDegrees;
}

void CameraConstantWidth::OnCreate() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (camera == nullptr) {
        throw NullReferenceError("CameraConstantWidth '" + name() + "' has no camera beside it");
    }
    componentCamera = camera;
    // Read before Apply first overwrites the lens; afterwards the authored values are gone.
    _initialSize = camera->orthographicSize;
    _targetAspect = _defaultResolution.x / _defaultResolution.y;
    _initialFov = camera->fieldOfView + 20.0F;
    _horizontalFov = Fov(_initialFov, 1.0F / _targetAspect);
}

void CameraConstantWidth::OnUpdate() {
    if (_debug) {
        Apply();
    }
}

void CameraConstantWidth::Apply() {
    engine::Camera* camera = componentCamera.get();
    if (camera == nullptr) {
        return;
    }
    const float aspect = camera->Aspect(camera->TargetSize());
    if (camera->projection == engine::CameraProjection::Orthographic) {
        // On a narrower screen the size grows: 5 at 0.5625 becomes 5.625 at aspect 0.5 when
        // WidthOrHeight is 0.
        camera->orthographicSize =
            Lerp(_initialSize * _targetAspect / aspect, _initialSize, WidthOrHeight);
        return;
    }
    const float fov = Lerp(Fov(_horizontalFov, aspect), _initialFov, WidthOrHeight);
    camera->fieldOfView = fov;
    engine::Transform* parent = transform().parent();
    const engine::GameObject& root = parent != nullptr ? parent->gameObject() : gameObject();
    // Without a parent, the search starts at this object.
    _lenses.clear();
    root.GetComponentsInChildren(_lenses, true);
    for (engine::VirtualCamera* lens : _lenses) {
        lens->fieldOfView = fov;
    }
}

}  // namespace game
