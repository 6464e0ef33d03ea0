#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/autogen/ConfRecords.h"
#include "game/ui/Window.h"
#include "game/ui/windows/market/EnumClickResult.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// Asks before a market purchase ("UI/Windows/ConfirmationWindow"): the item's icon and price,
// a buy and a close button. Either button reports its answer through OnHaveResult and closes
// the window. The item record belongs to the configuration, which outlives the window.
class ConfirmationWindow final : public ParameterlessWindow {
public:
    engine::Event<const ConfBaseShopItem&, EnumClickResult> OnHaveResult;

    void SetItemForBuy(const ConfBaseShopItem& item) { _itemToBuy = &item; }
    // The price in decimal and the item's open icon.
    void UpdateView();

    const ConfBaseShopItem* ItemToBuy() const { return _itemToBuy; }

    void OnInit() override;
    // Above the market screen.
    int ZOrder() const override { return -6; }

    static void Describe(engine::TypeBuilder& t);

private:
    void Answer(EnumClickResult result);

    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> priceText;
    const ConfBaseShopItem* _itemToBuy = nullptr;
};

}  // namespace game
