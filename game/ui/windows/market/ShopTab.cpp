/*
 * Switches a market tab between its two looks and forwards its button's presses to one replaceable
 * action. Init() resolves the children and subscribes to the button, so it precedes the setters,
 * which quietly do nothing while their references are empty. The tab does not change its own look
 * when pressed; that is left to whoever set the action.
 */
#include "game/ui/windows/market/ShopTab.h"

#include "engine/core/Transform.h"
#include "game/base/NullReferenceError.h"

namespace game {

namespace {

engine::GameObject& Child(const engine::Component& tab, const char* name) {
    engine::Transform* child = tab.transform().Find(name);
    if (child == nullptr) {
        throw NullReferenceError("Shop tab \"" + tab.gameObject().name() + "\" has no child \"" +
                                 name + "\"");
    }
    return child->gameObject();
}

template <class T>
T& ChildComponent(const engine::Component& tab, const char* name) {
    T* found = Child(tab, name).GetComponent<T>();
    if (found == nullptr) {
        throw NullReferenceError("Shop tab \"" + tab.gameObject().name() + "\": child \"" + name +
                                 "\" lacks the component it needs");
    }
    return *found;
}

}  // namespace

void ShopTab::Init() {
    _icon = ChildComponent<engine::Image>(*this, "Icon");
    _activeBackground = Child(*this, "Active");
    _inactiveBackground = Child(*this, "Inactive");
    _button = ChildComponent<engine::Button>(*this, "Button");
    // The action is read at press time, so SetClickAction() may be called before or after Init(),
    // and a later action replaces the earlier one.
    _button->onClick.Subscribe(*this, [this] {
        if (_clickAction) {
            _clickAction(*this);
        }
    });
}

void ShopTab::SetSpriteFromPath(const std::string& path) {
    if (engine::Image* icon = _icon.get()) {
        icon->SetSprite(path);
    }
}

void ShopTab::SetActiveState(bool isActive) {
    if (engine::GameObject* active = _activeBackground.get()) {
        active->SetActive(isActive);
    }
    if (engine::GameObject* inactive = _inactiveBackground.get()) {
        inactive->SetActive(!isActive);
    }
}

// The active background's own switch is the only record of the state, so there is no flag to keep
// in step with it.
bool ShopTab::IsActiveState() const {
    const engine::GameObject* active = _activeBackground.get();
    return active != nullptr && active->activeSelf();
}

}  // namespace game
