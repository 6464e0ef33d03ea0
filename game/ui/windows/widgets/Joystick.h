#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// A virtual stick: press on its area, drag the handle up to _radius canvas units from the
// centre, release and it springs back. Direction() is the handle's offset over the radius
// (length at most 1). Pressed and released looks differ by the handle's alpha.
class Joystick : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    engine::Event<> OnPressDown;
    engine::Event<> OnRelease;

    engine::Vec2 Direction() const { return _direction; }
    bool IsPressed() const { return _pressed; }
    // The released look: the handle centred and dimmed.
    void StartReleaseTransitions();

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    static void Describe(engine::TypeBuilder& t);

private:
    void MoveHandle(const engine::PointerEventData& e);
    void SetHandleAlpha(float alpha);

    engine::Ref<engine::RectTransform> _handle;
    float _radius = 150.0F;
    float _releasedAlpha = 0.6F;
    engine::Vec2 _direction{0.0F};
    bool _pressed = false;
};

}  // namespace game
