/*
 * Runs the market screen: one tab and one section view for each shop, with a single section open
 * at a time, and a preview camera that draws into a texture. OnInit finds the screen's parts,
 * SetMarket rebuilds tabs and views, and a tab click goes through OpenSection to SetActiveSection.
 * _tabs and _sections run in parallel, so one index means the same shop in both. The preview
 * container lives outside the screen's own hierarchy and is destroyed in AfterClose, after the
 * views have closed their previewers.
 */
#include "game/ui/windows/market/MarketUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderServer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Assets.h"
#include "game/base/NullReferenceError.h"
#include "game/persist/Save.h"
#include "game/ui/UI.h"
#include "game/ui/windows/LevelFlow.h"
#include "game/ui/windows/market/MarketSectionFactory.h"
#include "game/util/Log.h"

namespace game {

namespace {

// Searches depth first and never tests the root itself. If the root has children A and X, and A
// also holds an X, the one under A is returned, because A's subtree is searched before the next
// sibling.
engine::Transform* FindDescendant(engine::Transform& root, std::string_view name) {
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Transform& child = root.GetChild(i);
        if (child.gameObject().name() == name) {
            return &child;
        }
        if (engine::Transform* found = FindDescendant(child, name)) {
            return found;
        }
    }
    return nullptr;
}

engine::Transform& RequireDescendant(engine::Transform& root, std::string_view name) {
    engine::Transform* found = FindDescendant(root, name);
    if (found == nullptr) {
        throw NullReferenceError("Market screen \"" + root.gameObject().name() +
                                 "\" has no object named \"" + std::string(name) + "\"");
    }
    return *found;
}

}  // namespace

void MarketUI::OnInit() {
    _shopParent = &RequireDescendant(transform(), "SubWindowsContainer");
    _tabsParent = &RequireDescendant(transform(), "TabsContainer");
    if (_tabsParent->childCount() == 0 ||
        _tabsParent->GetChild(0).gameObject().GetComponent<ShopTab>() == nullptr) {
        throw NullReferenceError(
            "Market screen: the first child of \"TabsContainer\" must be a "
            "ShopTab to copy the tabs from");
    }
    // The template tab is a live object in the screen, so it is hidden here and each copy is
    // switched on in CreateTab.
    _tabUITemplate = _tabsParent->GetChild(0).gameObject().GetComponent<ShopTab>();
    _tabUITemplate->gameObject().SetActive(false);
    // The frame is optional: without it FitPreviewTexture returns early and the screen still
    // works.
    if (engine::Transform* frame = FindDescendant(transform(), "PreviewFrame")) {
        _previewFrame = frame->gameObject();
    }
    const engine::Template* container = Assets::Load<engine::Template>(kPreviewContainerPath);
    // Created without a parent, so closing or destroying the screen doesn't remove it and
    // AfterClose has to.
    _previewContainer = world().GetServer<engine::Resources>()->Instantiate(world(), *container);
    OnAfterClose.Subscribe(*this, [this](Window&) { AfterClose(); });
    engine::Transform& close = RequireDescendant(transform(), "CloseButton");
    _closeButton = close.gameObject().GetComponent<engine::Button>();
    // An object named "CloseButton" is required, but a Button component on it is not; without one
    // no click is wired up.
    if (engine::Button* button = _closeButton.get()) {
        button->onClick.Subscribe(*this, [this] { Close(); });
    }
}

MarketUI* MarketUI::ShowShop() {
    ILevelFlow* flow = LevelFlow::CurrentOrNull();
    // No level flow and a flow without configs end the same way: a log line, a null result and no
    // window created.
    Configs* configs = flow != nullptr ? flow->GameConfigs() : nullptr;
    if (configs == nullptr) {
        Log::Info("There is no game configuration to build the market from");
        return nullptr;
    }
    auto market = std::make_unique<Market>(*configs, kMarketConfig, Save::Inventory());
    MarketUI* screen = UI::GetOrCreateWindow<MarketUI>();
    screen->SetMarket(std::move(market));
    screen->Show();
    return screen;
}

// The market is only borrowed here, so the caller has to keep it alive while the screen uses it;
// the overload taking a unique_ptr keeps it itself.
void MarketUI::SetMarket(Market& market) {
    _market = &market;
    // The views of an earlier market hold its shops: they go with it.
    for (const auto& ref : _sections) {
        if (BaseMarketSectionUI* view = ref.get()) {
            // Close comes before the destruction because the view's previewer hangs under the
            // preview container and wouldn't go with the view.
            view->Close();
            world().Destroy(view->gameObject());
        }
    }
    for (const auto& ref : _tabs) {
        if (ShopTab* tab = ref.get()) {
            world().Destroy(tab->gameObject());
        }
    }
    // The lists have to be empty before the rebuild, because names and tab indexes are taken from
    // their sizes.
    _tabs.clear();
    _sections.clear();
    for (const Market::MarketSection& section : market.Sections()) {
        _tabs.emplace_back(CreateTab(section));
        _sections.emplace_back(CreateShopView(section));
    }
    for (const auto& ref : _sections) {
        // After AfterClose the container is gone, and the new views are then left without a
        // previewer.
        if (BaseMarketSectionUI* view = ref.get(); view != nullptr && _previewContainer) {
            view->SetPreviewContainer(_previewContainer->transform());
        }
    }
    HideAllSections();
    // Without this reset, a rebuild while section 0 was active would make SetActiveSection(0)
    // return early and leave the new views hidden. In a market without sections, 0 is still
    // recorded but nothing opens.
    _activeSection = -1;
    SetActiveSection(0);
}

void MarketUI::SetMarket(std::unique_ptr<Market> market) {
    SetMarket(*market);
    // The old market is released only now, since its shops have to stay valid until SetMarket has
    // closed the views that point to them.
    _ownedMarket = std::move(market);
}

ShopTab& MarketUI::CreateTab(const Market::MarketSection& section) {
    ShopTab& tab = *Assets::Create(_tabUITemplate.get(), _tabsParent);
    tab.gameObject().SetName("Tab" + std::to_string(_tabs.size()));
    tab.Init();
    // The click passes the tab itself, and its index is looked up at that moment, so no index is
    // stored that a rebuild could make stale.
    tab.SetClickAction([this](ShopTab& clicked) { OpenSection(clicked); });
    tab.gameObject().SetActive(true);
    tab.SetSpriteFromPath(section.PreviewPath);
    return tab;
}

BaseMarketSectionUI& MarketUI::CreateShopView(const Market::MarketSection& section) {
    BaseMarketSectionUI& view =
        *MarketSectionFactory::CreateSection(section.Shop.get(), _shopParent);
    view.gameObject().SetName("Section" + std::to_string(_sections.size()));
    // Read from _market, which is why SetMarket stores the pointer before it creates any view.
    view.NeedPurchaseConfirmation = _market->ConfirmationForPurchase();
    view.gameObject().SetActive(true);
    return view;
}

BaseMarketSectionUI* MarketUI::Section(int index) const {
    // Null means either an index out of range or a view that no longer exists, and callers treat
    // both alike.
    return index >= 0 && index < SectionsCount() ? _sections[static_cast<size_t>(index)].get()
                                                 : nullptr;
}

ShopTab* MarketUI::Tab(int index) const {
    return index >= 0 && index < static_cast<int>(_tabs.size())
               ? _tabs[static_cast<size_t>(index)].get()
               : nullptr;
}

void MarketUI::HideSection(int index) {
    if (ShopTab* tab = Tab(index)) {
        tab->SetActiveState(false);
    }
    if (BaseMarketSectionUI* view = Section(index)) {
        view->Hide();
    }
}

void MarketUI::OpenSection(int index) {
    if (ShopTab* tab = Tab(index)) {
        tab->SetActiveState(true);
    }
    if (BaseMarketSectionUI* view = Section(index)) {
        view->Open();
    }
}

void MarketUI::OpenSection(ShopTab& tab) {
    for (size_t i = 0; i < _tabs.size(); ++i) {
        // Compared by address; a tab that isn't in the list is ignored.
        if (_tabs[i].get() == &tab) {
            SetActiveSection(static_cast<int>(i));
            return;
        }
    }
}

void MarketUI::HideAllSections() {
    for (int i = 0; i < SectionsCount(); ++i) {
        HideSection(i);
    }
}

void MarketUI::SetActiveSection(int index) {
    // A click on the open tab changes nothing, so the item selected there is kept, whereas Open
    // would pick it anew. Going from tab 0 to tab 2 hides 0, opens 2 and records 2.
    if (index == _activeSection) {
        return;
    }
    if (_activeSection >= 0) {
        HideSection(_activeSection);
    }
    OpenSection(index);
    _activeSection = index;
}

void MarketUI::AfterClose() {
    for (const auto& ref : _sections) {
        if (BaseMarketSectionUI* view = ref.get()) {
            // Only the previewers go here; the section views themselves stay until the next
            // SetMarket.
            view->Close();
        }
    }
    if (engine::GameObject* container = _previewContainer.get()) {
        world().Destroy(*container);
    }
    _previewContainer.reset();
    if (auto* render = world().GetServer<engine::RenderServer>()) {
        render->RemoveRenderTexture(kPreviewTexture);
    }
}

void MarketUI::OnLateUpdate() {
    // Checked on each late update, so a change in the frame's size or the canvas scale is picked
    // up without an event.
    FitPreviewTexture();
}

void MarketUI::FitPreviewTexture() {
    engine::GameObject* container = _previewContainer.get();
    engine::GameObject* frame = _previewFrame.get();
    if (container == nullptr || frame == nullptr) {
        return;
    }
    auto* camera = container->GetComponentInChildren<engine::Camera>(true);
    auto* rect = frame->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect != nullptr ? rect->rootCanvas() : nullptr;
    auto* render = world().GetServer<engine::RenderServer>();
    if (camera == nullptr || canvas == nullptr || render == nullptr) {
        return;
    }
    // A texture of the frame's own pixels: the picture is neither blurred nor stretched.
    const engine::Rect r = rect->canvasRect();
    const float scale = canvas->scaleFactor();
    // Canvas units times the scale factor give pixels, rounded to the nearest: a frame of 300.4 by
    // 200 at scale 1.5 becomes 451 by 300.
    const engine::WindowSize pixels{static_cast<int>(std::lround(r.width * scale)),
                                    static_cast<int>(std::lround(r.height * scale))};
    // A frame without area can't give a texture size, so the existing texture and camera state
    // stay as they are.
    if (pixels.width <= 0 || pixels.height <= 0) {
        return;
    }
    const engine::RenderTexture* texture = render->FindRenderTexture(kPreviewTexture);
    // The texture is set again only when it is missing or its size differs, not on each frame.
    if (texture == nullptr || texture->size != pixels) {
        render->SetRenderTexture(kPreviewTexture, pixels);
    }
    camera->targetTexture = kPreviewTexture;
    // Only while the screen shows the frame does the preview draw.
    if (const bool draw = frame->activeInHierarchy() && IsVisible(); camera->enabled() != draw) {
        // Reached only when the wanted state differs from the current one, for example when the
        // window has just been hidden.
        camera->SetEnabled(draw);
    }
}

}  // namespace game
