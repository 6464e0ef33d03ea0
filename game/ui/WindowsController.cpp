/*
 * Reacts to the events of the windows it creates and keeps the lists, the sibling order, the
 * background and the queue in step. A show puts the window on the visible list, sorts that list
 * and moves the background; a hide takes the window over to the hiding list; a close drops it from
 * the type registry and, once nothing is visible, starts the next queued showing. Init has to load
 * the templates before the first window is requested. The back of the visible list counts as the
 * topmost window.
 */
#include "game/ui/WindowsController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "game/base/Assets.h"
#include "game/base/SceneObjectExtensions.h"
#include "game/util/Log.h"

namespace game {

namespace {

constexpr const char* kWindowsPath = "UI/Windows";
constexpr float kBackgroundMargin = 100.0F;

}  // namespace

void WindowsController::Describe(engine::TypeBuilder& t) {
    t.Field("_canvas", &WindowsController::_canvas)
        .Field("_windowContainer", &WindowsController::_windowContainer)
        .Field("_background", &WindowsController::_background)
        .Field("_backgroundController", &WindowsController::_backgroundController)
        .Field("_backgroundClicker", &WindowsController::_backgroundClicker);
}

void WindowsController::Init() {
    // Init runs on every UI.Init(); the templates and the click handler are taken once, not
    // once more per call.
    _availableWindows.clear();
    for (Window* tpl : Assets::LoadAll<Window>(kWindowsPath)) {
        _availableWindows.emplace_back(tpl);
    }
    if (engine::Canvas* canvas = _canvas.get()) {
        canvas->SetPlaneDistance(1.0F);
        canvas->SetSortingOrder(10);
    }
    if (ClickHandlerMediator* clicker = _backgroundClicker.get()) {
        // The earlier token is dropped first, so repeated Init() calls leave one handler and a
        // click tries to close one window only.
        clicker->OnClick.Unsubscribe(_clickToken);
        _clickToken = clicker->OnClick.Subscribe(*this, [this] { TryCloseActiveWindow(); });
    }
    if (BackgroundController* background = _backgroundController.get()) {
        background->Init();
    }
}

// An empty reference here means a registered window was destroyed without closing; the ShowWindow
// forms turn the null into an exception.
Window* WindowsController::Checked(const engine::Ref<Window>& window,
                                   const std::string& fullTypeName) const {
    if (!window) {
        Log::Error("Failed to create window TYPE={" + fullTypeName + "}");
        return nullptr;
    }
    return window.get();
}

// The order matters: the window is registered, Init() finds its animator, the handlers are
// attached, and the object goes inactive last. Window::Show() does nothing on a visible window, so
// a copy left active would not raise OnShow when first shown.
Window* WindowsController::CreateWindow(std::type_index type, Window* prototype,
                                        const std::string& name) {
    Window* wnd = Assets::Create(prototype);
    _windows[type] = wnd;
    wnd->transform().SetParent(&_windowContainer->transform(), false);
    wnd->gameObject().SetName(name);
    wnd->Init();
    Subscriptions& s = _subscriptions[wnd->instanceId()];
    s.show = wnd->OnShow.Subscribe(*this, [this](Window& w) { OnWindowShow(w); });
    s.hide = wnd->OnHide.Subscribe(*this, [this](Window& w) { OnWindowHide(w); });
    s.close = wnd->OnClose.Subscribe(*this, [this](Window& w) { OnWindowClose(w); });
    s.afterClose = wnd->OnAfterClose.Subscribe(*this, [this](Window& w) { OnAfterWindowClose(w); });
    wnd->gameObject().SetActive(false);
    return wnd;
}

void WindowsController::Remove(WindowList& list, const Window& wnd) {
    std::erase_if(list, [&](const engine::Ref<Window>& w) { return w.get() == &wnd; });
}

bool WindowsController::HasAnyOf(std::initializer_list<std::type_index> types) const {
    for (const engine::Ref<Window>& w : _visibleWindows) {
        const Window* wnd = w.get();
        if (wnd == nullptr) {
            continue;
        }
        // The exact dynamic type is compared; a window derived from a listed type does not count.
        const std::type_index type(typeid(*wnd));
        if (std::find(types.begin(), types.end(), type) != types.end()) {
            return true;
        }
    }
    return false;
}

Window* WindowsController::GetTopmostWindow() const {
    return _visibleWindows.empty() ? nullptr : _visibleWindows.back().get();
}

std::optional<std::string> WindowsController::GetTopmostWindowName() const {
    Window* top = GetTopmostWindow();
    if (top == nullptr) {
        return std::nullopt;
    }
    return ShortTypeName(typeid(*top));
}

std::string WindowsController::ReportWindowStack() const {
    if (_visibleWindows.empty()) {
        return "EMPTY";
    }
    std::string text;
    for (const engine::Ref<Window>& w : _visibleWindows) {
        if (!text.empty()) {
            text += ", ";
        }
        text += w ? w->ToString() : std::string("null");
    }
    return text;
}

void WindowsController::HideVisibleStack() {
    // Iterates over a copy because a window without an animator hides at once, and OnWindowHide()
    // then erases it from the list.
    const WindowList copy = _visibleWindows;
    for (const engine::Ref<Window>& w : copy) {
        if (w) {
            w->Hide();
        }
    }
}

void WindowsController::CloseVisibleStack() {
    const WindowList copy = _visibleWindows;
    for (const engine::Ref<Window>& w : copy) {
        if (!w) {
            continue;
        }
        // Detached before Close(), so these closes neither update the background nor start a
        // queued showing.
        if (auto it = _subscriptions.find(w->instanceId()); it != _subscriptions.end()) {
            w->OnShow.Unsubscribe(it->second.show);
            w->OnHide.Unsubscribe(it->second.hide);
            w->OnClose.Unsubscribe(it->second.close);
            w->OnAfterClose.Unsubscribe(it->second.afterClose);
            _subscriptions.erase(it);
        }
        w->Close();
    }
}

void WindowsController::TryCloseActiveWindow() {
    Window* top = GetTopmostWindow();
    if (top != nullptr && top->CanBeClosedByBackground() && top->NeedShowBackground()) {
        top->Close();
    }
}

void WindowsController::OnWindowShow(Window& wnd) {
    const bool listed = std::any_of(_visibleWindows.begin(), _visibleWindows.end(),
                                    [&](const engine::Ref<Window>& w) { return w.get() == &wnd; });
    if (!listed) {
        _visibleWindows.emplace_back(&wnd);
    }
    SortWindows();
    UpdateBackground(GetTopmostWindow());
}

void WindowsController::OnWindowHide(Window& wnd) {
    Remove(_visibleWindows, wnd);
    _hidingWindows.emplace_back(&wnd);
    // One pair of handlers per window, however often it hides: they only take it off the
    // hiding list, which is the same work every time.
    if (_hidingHooked.insert(wnd.instanceId()).second) {
        wnd.OnShow.Subscribe(*this, [this](Window& w) { Remove(_hidingWindows, w); });
        wnd.OnAfterClose.Subscribe(*this, [this](Window& w) { Remove(_hidingWindows, w); });
    }
    UpdateBackground(GetTopmostWindow());
}

void WindowsController::OnWindowClose(Window& wnd) {
    // The entry goes only if it holds this window or a dead reference; another living window
    // registered under the type keeps its place.
    if (auto it = _windows.find(std::type_index(typeid(wnd)));
        it != _windows.end() && (it->second.get() == &wnd || !it->second)) {
        _windows.erase(it);
    }
    Remove(_visibleWindows, wnd);
    // Only the stored tokens are dropped. The handlers stay attached, so the OnAfterClose raised
    // right after OnClose still reaches the queue.
    _subscriptions.erase(wnd.instanceId());
    _hidingHooked.erase(wnd.instanceId());
}

void WindowsController::OnAfterWindowClose(Window&) {
    if (!_windowQueue.empty() && _visibleWindows.empty()) {
        // Taken off the queue before it runs, since it may show a window or queue further work
        // itself.
        std::function<void()> next = std::move(_windowQueue.front());
        _windowQueue.pop_front();
        next();
    }
}

void WindowsController::SortWindows() {
    // A window destroyed behind the controller's back is no longer visible.
    std::erase_if(_visibleWindows, [](const engine::Ref<Window>& w) { return !w; });
    // Descending ZOrder: values 5, 0 and 2 become 5, 2, 0, and the window with 0 ends last, as the
    // topmost. Equal values keep their order, so a newly listed window goes above its equals.
    std::stable_sort(_visibleWindows.begin(), _visibleWindows.end(),
                     [](const engine::Ref<Window>& a, const engine::Ref<Window>& b) {
                         return a->ZOrder() > b->ZOrder();
                     });
    for (size_t i = 0; i < _visibleWindows.size(); ++i) {
        _visibleWindows[i]->transform().SetSiblingIndex(static_cast<int>(i) + 1);
    }
}

void WindowsController::UpdateBackground(Window* wnd) {
    // With a showing still queued the background stays as it is, so it does not fade out between
    // two windows.
    if (wnd == nullptr && !_windowQueue.empty()) {
        return;
    }
    if (wnd == nullptr || !wnd->NeedShowBackground()) {
        HideBackground();
        return;
    }
    PushBackgroundUnder(*wnd);
    StretchBackground();
    ShowBackground();
}

void WindowsController::PushBackgroundUnder(Window& wnd) {
    engine::Transform& t = _background->transform();
    // Moving the background to 0 first makes the window's index independent of where the
    // background was. From background 0, A 1, B 2, placing it under B gives index 1 and the order
    // A, background, B.
    t.SetSiblingIndex(0);
    t.SetSiblingIndex(std::max(0, wnd.transform().GetSiblingIndex() - 1));
    _background->SetAnchoredPosition3D({0.0F, 0.0F, static_cast<float>(wnd.ZOrder())});
}

void WindowsController::StretchBackground() {
    // Reaches 100 units past the parent on each side when the anchors lie on the parent's edges.
    _background->SetOffsetMin({-kBackgroundMargin, -kBackgroundMargin});
    _background->SetOffsetMax({kBackgroundMargin, kBackgroundMargin});
}

void WindowsController::ShowBackground() {
    if (BackgroundController* b = _backgroundController.get()) {
        b->Show();
    }
}

void WindowsController::HideBackground() {
    if (BackgroundController* b = _backgroundController.get()) {
        b->Hide();
    }
}

}  // namespace game
