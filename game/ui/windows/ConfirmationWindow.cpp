/*
 * Shows one shop item and turns a click into a single result. The caller sets the item, then calls
 * UpdateView to fill in price and icon; both buttons lead to Answer, which raises the event and
 * closes the window.
 */
#include "game/ui/windows/ConfirmationWindow.h"

#include <string>

#include "engine/resources/TypeRegistry.h"

namespace game {

void ConfirmationWindow::Describe(engine::TypeBuilder& t) {
    t.Field("closeButton", &ConfirmationWindow::closeButton)
        .Field("buyButton", &ConfirmationWindow::buyButton)
        .Field("image", &ConfirmationWindow::image)
        .Field("priceText", &ConfirmationWindow::priceText);
}

void ConfirmationWindow::OnInit() {
    if (engine::Button* buy = buyButton.get()) {
        buy->onClick.Subscribe(*this, [this] { Answer(EnumClickResult::Purchased); });
    }
    if (engine::Button* close = closeButton.get()) {
        close->onClick.Subscribe(*this, [this] { Answer(EnumClickResult::None); });
    }
}

void ConfirmationWindow::UpdateView() {
    if (_itemToBuy == nullptr) {
        return;
    }
    if (engine::Text* price = priceText.get()) {
        price->SetText(std::to_string(_itemToBuy->price));
    }
    if (engine::Image* icon = image.get()) {
        icon->SetSprite(_itemToBuy->openPreviewIcon);
    }
}

void ConfirmationWindow::Answer(EnumClickResult result) {
    // Without an item there is nothing to report, and a click after closing must not answer twice.
    if (_itemToBuy == nullptr || isClosed()) {
        return;
    }
    const ConfBaseShopItem& item = *_itemToBuy;
    // Raised before Close, so handlers run while the window is still open.
    OnHaveResult.Raise(item, result);
    Close();
}

}  // namespace game
