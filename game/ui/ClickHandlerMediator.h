#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// Passes pointer clicks on its object to OnClick (the dimming background uses it). OnClick
// starts with one callback that does nothing, so raising it never finds it empty.
class ClickHandlerMediator : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Event<> OnClick;

    ClickHandlerMediator() {
        OnClick.Subscribe([] {});
    }
    void OnPointerClick(engine::PointerEventData&) override { OnClick.Raise(); }
};

}  // namespace game
