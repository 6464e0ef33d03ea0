#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/economy/Market.h"
#include "game/ui/Window.h"
#include "game/ui/windows/market/BaseMarketSectionUI.h"
#include "game/ui/windows/market/ShopTab.h"

namespace game {

// The market screen ("UI/Windows/MarketUI"): one tab and one shop view per section of the
// market, one section open at a time, and the 3D preview of the open section's selected item:
// a preview camera draws it into a render texture the size of the screen's "PreviewFrame" in
// pixels, which a raw image inside the frame shows. So the market is drawn as one piece of UI
// over whatever lies behind it. The market is the caller's and must outlive the screen; the
// preview container and its texture go with the screen when it closes.
class MarketUI final : public ParameterlessWindow {
public:
    static constexpr std::string_view kPreviewContainerPath =
        "UI/ItemPreviews/ItemPreviewContainer";
    // The render texture the preview camera draws into.
    static constexpr const char* kPreviewTexture = "ItemPreview";

    static constexpr const char* kMarketConfig = "@market/market";

    // The screen on a market of "@market/market" over the player's inventory, shown; none
    // (logged) when the running session has no configuration.
    static MarketUI* ShowShop();

    void SetMarket(Market& market);
    // SetMarket on a market the screen keeps for its own life (the main screen's shop).
    void SetMarket(std::unique_ptr<Market> market);
    int SectionsCount() const { return static_cast<int>(_sections.size()); }
    void SetActiveSection(int index);
    void OpenSection(int index);
    void OpenSection(ShopTab& tab);
    void HideSection(int index);
    void HideAllSections();

    int ActiveSection() const { return _activeSection; }
    BaseMarketSectionUI* Section(int index) const;
    ShopTab* Tab(int index) const;
    engine::GameObject* PreviewContainer() const { return _previewContainer.get(); }

    void OnInit() override;
    void OnLateUpdate() override;

private:
    void AfterClose();
    ShopTab& CreateTab(const Market::MarketSection& section);
    BaseMarketSectionUI& CreateShopView(const Market::MarketSection& section);
    void FitPreviewTexture();

    engine::Transform* _shopParent = nullptr;
    engine::Transform* _tabsParent = nullptr;
    engine::Ref<engine::GameObject> _previewContainer;
    engine::Ref<ShopTab> _tabUITemplate;
    std::vector<engine::Ref<ShopTab>> _tabs;
    std::vector<engine::Ref<BaseMarketSectionUI>> _sections;
    Market* _market = nullptr;
    std::unique_ptr<Market> _ownedMarket;
    int _activeSection = -1;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::GameObject> _previewFrame;
};

}  // namespace game
