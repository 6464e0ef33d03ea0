#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// Reports the pointer going down on its object, for controls that act on the press itself
// rather than on a completed click. A button on the same object still gets the press.
class PointerEventTrigger : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Event<> OnPointerDownEvent;

    void OnPointerDown(engine::PointerEventData& /*e*/) override { OnPointerDownEvent.Raise(); }
};

}  // namespace game
