/*
 * Shows a chest as closed or opened by swapping its icon and toggling the prize label and the
 * opening effect together. The owner chooses the view; a click only raises OnClicked and changes
 * nothing here. Parts that are not set are skipped.
 */
#include "game/ui/windows/rewards/ChestView.h"

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void ChestView::Describe(engine::TypeBuilder& t) {
    t.Field("_icon", &ChestView::_icon)
        .Field("_openVFX", &ChestView::_openVFX)
        .Field("_message", &ChestView::_message)
        .Field("_closedIcon", &ChestView::_closedIcon)
        .Field("_openedIcon", &ChestView::_openedIcon);
}

// The label is the parent of the message text, so switching it hides or shows everything under
// that parent along with the text.
engine::GameObject* ChestView::PrizeLabel() const {
    engine::Text* message = _message.get();
    return message != nullptr ? message->gameObject().parent() : nullptr;
}

void ChestView::SetCloseView() {
    if (engine::Image* icon = _icon.get()) {
        icon->SetSprite(_closedIcon);
    }
    if (engine::GameObject* label = PrizeLabel()) {
        label->SetActive(false);
    }
    if (engine::GameObject* vfx = _openVFX.get()) {
        vfx->SetActive(false);
    }
}

void ChestView::SetOpenView(const std::string& text) {
    if (engine::Image* icon = _icon.get()) {
        icon->SetSprite(_openedIcon);
    }
    if (engine::Text* message = _message.get()) {
        message->SetText(text);
    }
    if (engine::GameObject* label = PrizeLabel()) {
        label->SetActive(true);
    }
    if (engine::GameObject* vfx = _openVFX.get()) {
        vfx->SetActive(true);
    }
}

// Openness is read back from the icon's sprite, so the two sprites must differ, and a chest
// without an icon reports closed even after SetOpenView().
bool ChestView::IsOpen() const {
    const engine::Image* icon = _icon.get();
    return icon != nullptr && icon->sprite() == _openedIcon;
}

void ChestView::OnPointerClick(engine::PointerEventData& /*eventData*/) {
    OnClicked.Raise();
}

}  // namespace game
