/*
 * Turns pointer events into a direction and a handle position. Press and drag go through
 * MoveHandle, which computes both from the pointer; release resets both through
 * StartReleaseTransitions. Press and release update the state before raising their events, so
 * listeners already read the new Direction and IsPressed.
 */
#include "game/ui/windows/widgets/Joystick.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace game {

void Joystick::Describe(engine::TypeBuilder& t) {
    t.Field("_handle", &Joystick::_handle)
        .Field("_radius", &Joystick::_radius)
        .Field("_releasedAlpha", &Joystick::_releasedAlpha);
}

void Joystick::StartReleaseTransitions() {
    _pressed = false;
    _direction = engine::Vec2(0.0F);
    if (engine::RectTransform* handle = _handle.get()) {
        handle->SetAnchoredPosition(engine::Vec2(0.0F));
    }
    SetHandleAlpha(_releasedAlpha);
}

void Joystick::OnPointerDown(engine::PointerEventData& e) {
    _pressed = true;
    SetHandleAlpha(1.0F);
    MoveHandle(e);
    OnPressDown.Raise();
}

void Joystick::OnDrag(engine::PointerEventData& e) {
    // After StartReleaseTransitions is called in the middle of a press, further drags are ignored
    // until the next press.
    if (_pressed) {
        MoveHandle(e);
    }
}

void Joystick::OnPointerUp(engine::PointerEventData& /*e*/) {
    StartReleaseTransitions();
    OnRelease.Raise();
}

void Joystick::MoveHandle(const engine::PointerEventData& e) {
    auto* own = gameObject().GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = own != nullptr ? own->rootCanvas() : nullptr;
    // The divisions below need a radius above zero. When a check fails, the handle and the
    // direction keep their last values.
    if (own == nullptr || canvas == nullptr || _radius <= 0.0F) {
        return;
    }
    const engine::Rect area = own->canvasRect();
    const engine::Vec2 centre = area.center();
    engine::Vec2 offset = canvas->ScreenToCanvasPoint(e.position) - centre;
    const float length = glm::length(offset);
    // With a radius of 150, an offset of (300, 0) is scaled by 0.5 to (150, 0) and gives the
    // direction (1, 0); (90, 120) has length 150, stays as it is and gives (0.6, 0.8).
    if (length > _radius) {
        offset *= _radius / length;
    }
    _direction = offset / _radius;
    if (engine::RectTransform* handle = _handle.get()) {
        handle->SetAnchoredPosition(offset);
    }
}

void Joystick::SetHandleAlpha(float alpha) {
    if (engine::RectTransform* handle = _handle.get()) {
        if (auto* image = handle->gameObject().GetComponent<engine::Image>()) {
            // Starting from the present colour keeps the image's tint; only alpha is replaced.
            engine::Color c = image->color();
            c.a = alpha;
            image->SetColor(c);
        }
    }
}

}  // namespace game
