#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
class TypeBuilder;
}  // namespace engine

namespace game {

// One chest of the chests grid: closed, or open with its prize written under it. It is open
// exactly when its icon shows the opened sprite. A click on it raises OnClicked.
class ChestView : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Event<> OnClicked;

    void SetCloseView();
    void SetOpenView(const std::string& text);
    bool IsOpen() const;

    engine::Text* message() const { return _message.get(); }

    void OnPointerClick(engine::PointerEventData& eventData) override;

    static void Describe(engine::TypeBuilder& t);

private:
    engine::GameObject* PrizeLabel() const;

    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::GameObject> _openVFX;
    engine::Ref<engine::Text> _message;
    std::string _closedIcon;
    std::string _openedIcon;
};

}  // namespace game
