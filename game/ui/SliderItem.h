#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace game {

// One item button of the state slider, added to each copy of the item template. It reacts
// to the pointer going down (not to a completed click): OnClick is raised with the item.
class SliderItem : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Event<SliderItem&> OnClick;

    void SetActiveState(bool isActive);
    bool IsActive() const;
    const std::string& ActiveSprite() const;
    void SetSpritesForStates(const std::string& active, const std::string& inactive);
    // Subscribed to the button's click; the item answers the press instead.
    void OnButtonClick() {}

    void OnCreate() override;
    void OnStart() override { SetActiveState(false); }
    void OnPointerDown(engine::PointerEventData&) override { OnClick.Raise(*this); }

private:
    engine::Ref<engine::Image> _activeImage;    // child "ActiveItemImg"
    engine::Ref<engine::Image> _inactiveImage;  // child "InactiveItemImg"
    engine::Ref<engine::Button> _button;
};

}  // namespace game
