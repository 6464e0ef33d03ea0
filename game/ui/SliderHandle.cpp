#include "game/ui/SliderHandle.h"

#include "engine/core/GameObject.h"
#include "game/base/NullReferenceError.h"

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
    if (!_image) {
        throw NullReferenceError("SliderHandle '" + name() + "' has no BehaviourIcon image");
    }
    _image->SetSprite(sprite);
}

void CustomSlider::OnCreate() {
    engine::Slider::OnCreate();
    if (engine::Transform* handle = transform().Find("Handle Slide Area/Handle")) {
        _handle = handle->gameObject().GetComponent<SliderHandle>();
    }
}

SliderHandle& CustomSlider::NeedHandle() const {
    if (!_handle) {
        throw NullReferenceError("CustomSlider '" + name() + "' has no handle");
    }
    return *_handle;
}

void CustomSlider::OnPointerDown(engine::PointerEventData& e) {
    engine::Slider::OnPointerDown(e);
    NeedHandle().HandleIsPressed = true;
}

void CustomSlider::OnPointerUp(engine::PointerEventData& e) {
    engine::Slider::OnPointerUp(e);
    NeedHandle().HandleIsPressed = false;
}

}  // namespace game
