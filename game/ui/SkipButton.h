#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace game {

// The skip button of a reward section: its button on the child "Button", its label on
// "Button/Text". A click calls the handler the owning section set.
class SkipButton : public engine::Component {
public:
    void SetHandler(std::function<void()> callback) { _callback = std::move(callback); }
    void ShowView() { SetViewActive(true); }
    void HideView() { SetViewActive(false); }
    // What a click does; a click before any handler was set is a NullReferenceError.
    void OnClick();

    engine::Button* button() const { return _button.get(); }
    engine::Text* text() const { return _text.get(); }

    void OnCreate() override;

private:
    void SetViewActive(bool active);

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _text;
    std::function<void()> _callback;
};

}  // namespace game
