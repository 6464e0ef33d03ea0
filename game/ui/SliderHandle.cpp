/*
 * Links the slider's pointer events to its handle: CustomSlider sets HandleIsPressed on press and
 * clears it on release, and SliderControl reads it each update to choose between following the
 * drag and gliding.
 */
#include "game/ui/SliderHandle.h"

#include "engine/core/GameObject.h"

namespace game {

void SliderHandle::OnCreate() {
    if (engine::Transform* icon = transform().Find("BehaviourIcon")) {
        _image = icon->gameObject().GetComponent<engine::Image>();
    }
}

void SliderHandle::SetHandleSprite(const std::string& sprite) {
    if (!_image) {
        OnCreate();  // a handle that was never active has not looked for its icon yet
    }
    _image->SetSprite(sprite);
}

void CustomSlider::OnCreate() {
    engine::Slider::OnCreate();
    if (engine::Transform* handle = transform().Find("Handle Slide Area/Handle")) {
        _handle = handle->gameObject().GetComponent<SliderHandle>();
    }
}

void CustomSlider::OnPointerDown(engine::PointerEventData& e) {
    // The base slider handles the press first, before the handle is marked as held.
    engine::Slider::OnPointerDown(e);
    _handle->HandleIsPressed = true;
}

void CustomSlider::OnPointerUp(engine::PointerEventData& e) {
    engine::Slider::OnPointerUp(e);
    _handle->HandleIsPressed = false;
}

}  // namespace game
