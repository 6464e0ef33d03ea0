#include "game/ui/SliderItem.h"

#include "engine/core/GameObject.h"
#include "game/base/NullReferenceError.h"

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
        _button->onClick.Subscribe([this] { OnButtonClick(); });
    }
}

engine::Image& SliderItem::Need(const engine::Ref<engine::Image>& image) const {
    if (!image) {
        throw NullReferenceError("SliderItem '" + name() + "' is missing an item image");
    }
    return *image;
}

void SliderItem::SetActiveState(bool isActive) {
    Need(_activeImage).gameObject().SetActive(isActive);
    Need(_inactiveImage).gameObject().SetActive(!isActive);
}

bool SliderItem::IsActive() const {
    return Need(_activeImage).gameObject().activeInHierarchy();
}

const std::string& SliderItem::ActiveSprite() const {
    return Need(_activeImage).sprite();
}

void SliderItem::SetSpritesForStates(const std::string& active, const std::string& inactive) {
    Need(_activeImage).SetSprite(active);
    Need(_inactiveImage).SetSprite(inactive);
}

}  // namespace game
