/*
 * Wires one item's button and its two images, found on its own object and by child name.
 * SetActiveState shows one image and hides the other, and that visibility is the only record of
 * whether the item is selected.
 */
#include "game/ui/SliderItem.h"

#include "engine/core/GameObject.h"

namespace game {

namespace {

template <class T>
T* FindOn(const engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t != nullptr ? t->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void SliderItem::OnCreate() {
    _button = GetComponent<engine::Button>();
    _activeImage = FindOn<engine::Image>(transform(), "ActiveItemImg");
    _inactiveImage = FindOn<engine::Image>(transform(), "InactiveItemImg");
    if (_button) {
        _button->onClick.Subscribe(*this, [this] { OnButtonClick(); });
    }
}

void SliderItem::SetActiveState(bool isActive) {
    _activeImage->gameObject().SetActive(isActive);
    _inactiveImage->gameObject().SetActive(!isActive);
}

bool SliderItem::IsActive() const {
    // Reads the whole hierarchy, so a selected item reports false while a parent is hidden.
    return _activeImage->gameObject().activeInHierarchy();
}

const std::string& SliderItem::ActiveSprite() const {
    return _activeImage->sprite();
}

void SliderItem::SetSpritesForStates(const std::string& active, const std::string& inactive) {
    _activeImage->SetSprite(active);
    _inactiveImage->SetSprite(inactive);
}

}  // namespace game
