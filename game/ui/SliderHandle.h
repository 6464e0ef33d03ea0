#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace game {

// The handle of the state slider: whether the pointer holds the slider, and the icon of the
// selected item (child "BehaviourIcon").
class SliderHandle : public engine::Component {
public:
    bool HandleIsPressed = false;

    void SetShowState(bool isActive) { gameObject().SetActive(isActive); }
    bool IsShowing() const { return gameObject().activeSelf(); }
    void SetHandleSprite(const std::string& sprite);
    const engine::Image* icon() const { return _image.get(); }

    void OnCreate() override;
    void OnDisable() override { HandleIsPressed = false; }

private:
    engine::Ref<engine::Image> _image;
};

// A slider that tells its handle while the pointer holds it.
class CustomSlider : public engine::Slider {
public:
    SliderHandle* Handle() const { return _handle.get(); }

    void OnCreate() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    static void Describe(engine::TypeBuilder& t) { engine::Slider::Describe(t); }

private:
    engine::Ref<SliderHandle> _handle;  // on child "Handle Slide Area/Handle"
};

}  // namespace game
