#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace game {

// The tab of one market section: its icon, an active and an inactive look, and a button that
// hands the tab to the click action.
class ShopTab : public engine::Component {
public:
    // A tab template without "Icon", "Active", "Inactive" or "Button" raises NullReferenceError.
    void Init();
    void SetClickAction(std::function<void(ShopTab&)> action) { _clickAction = std::move(action); }
    void SetSpriteFromPath(const std::string& path);
    void SetActiveState(bool isActive);

    bool IsActiveState() const;
    const engine::Image* Icon() const { return _icon.get(); }

private:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::GameObject> _activeBackground;
    engine::Ref<engine::GameObject> _inactiveBackground;
    std::function<void(ShopTab&)> _clickAction;
};

}  // namespace game
