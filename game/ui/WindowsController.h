/*
 * Registers at most one window per type and lets callers show, close, queue and await windows by
 * naming that type. Requests go through GetOrCreateWindow, which looks the type up in _windows and
 * otherwise copies a template; the window's own events then drive the private handlers that
 * maintain the lists. ShowAfter stores closures in _windowQueue, which the close handler runs one
 * at a time. The waiting routines read the same registry or listen for OnAfterClose, so they see a
 * window from its creation, shown or not.
 */
#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/platform/EngineLog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/base/NullReferenceError.h"
#include "game/base/TypeName.h"
#include "game/ui/BackgroundController.h"
#include "game/ui/ClickHandlerMediator.h"
#include "game/ui/Window.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The one window controller: creates windows from the templates under "UI/Windows" on first
// request (one per type), keeps the visible stack ordered by ZOrder (back to front), fades the
// dimming background in under the topmost window when that window wants it, and runs deferred
// showings from a queue, one per window that finishes closing while nothing is visible.
class WindowsController : public engine::Component {
public:
    using WindowList = std::vector<engine::Ref<Window>>;

    void Init();
    engine::Canvas* Canvas() const { return _canvas.get(); }
    const WindowList& GetVisibleStack() const { return _visibleWindows; }

    template <class T>
    T* GetOrCreateWindow();
    // Finds a window that exists already, shown or hidden, and creates none.
    template <class T>
    T* GetWindow() const;
    template <class T>
    requires std::derived_from<T, ParameterlessWindow> T* ShowWindow();
    // The argument types are deduced and must equal the window's parameter list: passing 5 to a
    // window that takes a float deduces int and matches no overload.
    template <class T, class... A>
    requires(sizeof...(A) > 0 &&
             std::derived_from<T, ParameterWindow<A...>>) T* ShowWindow(const A&... args);
    template <class T>
    requires std::derived_from<T, ParameterlessWindow>
    void CloseWindow();

    template <class T>
    bool IsWindowVisible() const;
    bool HasAnyVisible() const { return !_visibleWindows.empty(); }
    bool HasAnyOf(std::initializer_list<std::type_index> types) const;
    Window* GetTopmostWindow() const;
    std::optional<std::string> GetTopmostWindowName() const;
    std::string ReportWindowStack() const;
    bool ThereIsNoHidingWindows() const { return _hidingWindows.empty(); }
    void HideVisibleStack();
    void CloseVisibleStack();
    void TryCloseActiveWindow();

    // Deferred showings (see the class comment); the first and the parameter forms show at
    // once when nothing is visible. The action form is always queued.
    template <class T>
    requires std::derived_from<T, ParameterlessWindow>
    void ShowAfter();
    template <class T>
    requires std::derived_from<T, ParameterlessWindow>
    void ShowAfter(std::function<void(T&)> action);
    template <class T, class A1>
    requires std::derived_from<T, ParameterWindow<A1>>
    void ShowAfter(const A1& a1);
    template <class T, class A1, class A2>
    requires std::derived_from<T, ParameterWindow<A1, A2>>
    void ShowAfter(const A1& a1, const A2& a2);
    template <class T, class A1, class A2>
    requires std::derived_from<T, ParameterWindow<A1, A2>>
    void ShowAfter(const A1& a1, const A2& a2, std::function<void(Window&)> onClose);
    size_t queuedCount() const { return _windowQueue.size(); }

    template <class T>
    requires std::derived_from<T, ParameterlessWindow> engine::Routine ShowWithDelay(float delay);

    // Routines for callers that run across frames.
    template <class T>
    engine::Routine WaitForWindow();
    template <class T>
    engine::Routine WaitForWindowForTime(float timeSeconds);
    template <class T>
    engine::Routine WaitForWindowClose();
    template <class T>
    engine::Routine WaitForWindowThenWaitForClose();
    template <class T>
    engine::Routine WaitForWindowForTimeThenWaitForClose(float timeSeconds);
    template <class T>
    engine::Routine CloseWindowAndWait();

    // Returns a copy of the stored value, or the fallback, and never inserts a missing key as
    // operator[] would.
    template <class Map, class K, class V>
    static V GetOr(const Map& map, const K& key, V fallback) {
        auto it = map.find(key);
        return it == map.end() ? fallback : it->second;
    }

    static void Describe(engine::TypeBuilder& t);

private:
    // Tokens of the four handlers put on a window at creation, kept so that CloseVisibleStack()
    // can detach them.
    struct Subscriptions {
        uint64_t show = 0;
        uint64_t hide = 0;
        uint64_t close = 0;
        uint64_t afterClose = 0;
    };

    template <class T>
    Window* FindTemplate() const;
    Window* CreateWindow(std::type_index type, Window* prototype, const std::string& name);
    Window* Checked(const engine::Ref<Window>& window, const std::string& fullTypeName) const;
    void OnWindowShow(Window& wnd);
    void OnWindowHide(Window& wnd);
    void OnWindowClose(Window& wnd);
    void OnAfterWindowClose(Window& wnd);
    void SortWindows();
    void UpdateBackground(Window* wnd);
    void PushBackgroundUnder(Window& wnd);
    void StretchBackground();
    void ShowBackground();
    void HideBackground();
    void Enqueue(std::function<void()> callback) { _windowQueue.push_back(std::move(callback)); }
    static void Remove(WindowList& list, const Window& wnd);

    // These five are filled from the template through the names given in Describe().
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::GameObject> _windowContainer;
    engine::Ref<engine::RectTransform> _background;
    engine::Ref<BackgroundController> _backgroundController;
    engine::Ref<ClickHandlerMediator> _backgroundClicker;

    // Sorted on each show by descending ZOrder; the last entry is the topmost window.
    WindowList _visibleWindows;
    // Keyed by the requested type; an entry lasts from creation until OnWindowClose() removes it.
    std::unordered_map<std::type_index, engine::Ref<Window>> _windows;
    // A window enters when its hide is finished and stays until it is shown again or closed.
    WindowList _hidingWindows;
    std::list<std::function<void()>> _windowQueue;
    std::vector<engine::Ref<Window>> _availableWindows;

    std::unordered_map<uint64_t, Subscriptions> _subscriptions;  // by window instance id
    // Instance ids of windows that already have the extra pair of handlers from OnWindowHide().
    std::unordered_set<uint64_t> _hidingHooked;
    uint64_t _clickToken = 0;
};

// ---- templates ----------------------------------------------------------------------------

template <class T>
Window* WindowsController::FindTemplate() const {
    for (const engine::Ref<Window>& tpl : _availableWindows) {
        // A template of a derived class also matches, so the first fitting one in load order is
        // taken; a destroyed template casts to null and is passed over.
        if (dynamic_cast<T*>(tpl.get()) != nullptr) {
            return tpl.get();
        }
    }
    return nullptr;
}

template <class T>
T* WindowsController::GetOrCreateWindow() {
    static_assert(std::is_base_of_v<Window, T>, "windows derive from Window");
    const std::type_index type(typeid(T));
    auto it = _windows.find(type);
    Window* result = it != _windows.end()
                         ? Checked(it->second, FullTypeName(typeid(T)))
                         : CreateWindow(type, FindTemplate<T>(), ShortTypeName(typeid(T)));
    return dynamic_cast<T*>(result);
}

template <class T>
T* WindowsController::GetWindow() const {
    auto it = _windows.find(std::type_index(typeid(T)));
    return it == _windows.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

template <class T>
requires std::derived_from<T, ParameterlessWindow> T* WindowsController::ShowWindow() {
    T* wnd = GetOrCreateWindow<T>();
    if (wnd == nullptr) {
        throw NullReferenceError("No window of type " + FullTypeName(typeid(T)) + " to show");
    }
    wnd->Show();
    return wnd;
}

template <class T, class... A>
requires(sizeof...(A) > 0 && std::derived_from<T, ParameterWindow<A...>>)
    T* WindowsController::ShowWindow(const A&... args) {
    T* wnd = GetOrCreateWindow<T>();
    if (wnd == nullptr) {
        throw NullReferenceError("No window of type " + FullTypeName(typeid(T)) + " to show");
    }
    wnd->Show(args...);
    return wnd;
}

template <class T>
requires std::derived_from<T, ParameterlessWindow>
void WindowsController::CloseWindow() {
    // Without an existing window this does nothing; none is created just to be closed.
    if (T* wnd = GetWindow<T>()) {
        wnd->Close();
    }
}

template <class T>
bool WindowsController::IsWindowVisible() const {
    for (const engine::Ref<Window>& w : _visibleWindows) {
        const Window* wnd = w.get();
        if (wnd != nullptr && typeid(*wnd) == typeid(T)) {
            return true;
        }
    }
    return false;
}

template <class T>
requires std::derived_from<T, ParameterlessWindow>
void WindowsController::ShowAfter() {
    if (!HasAnyVisible()) {
        ShowWindow<T>();
        return;
    }
    // The window is fetched only when its turn comes. With only A visible, queueing B and then C
    // shows B after A has closed and C after B has closed.
    Enqueue([this] { ShowWindow<T>(); });
}

template <class T>
requires std::derived_from<T, ParameterlessWindow>
void WindowsController::ShowAfter(std::function<void(T&)> action) {
    // When nothing is visible at the time of the call, this waits for the next window to finish
    // closing.
    Enqueue([this, action = std::move(action)] {
        engine::EngineLog::Error("ShowAfter invoke");
        T* wnd = GetOrCreateWindow<T>();
        if (wnd == nullptr) {
            throw NullReferenceError("No window of type " + FullTypeName(typeid(T)) + " to show");
        }
        // Runs before Show(), so the caller can prepare the window before it appears.
        if (action) {
            action(*wnd);
        }
        wnd->Show();
    });
}

template <class T, class A1>
requires std::derived_from<T, ParameterWindow<A1>>
void WindowsController::ShowAfter(const A1& a1) {
    if (!HasAnyVisible()) {
        ShowWindow<T>(a1);
        return;
    }
    // The argument is captured by value, because the caller's reference may be gone by the time
    // the queue runs this.
    Enqueue([this, a1] { ShowWindow<T>(a1); });
}

template <class T, class A1, class A2>
requires std::derived_from<T, ParameterWindow<A1, A2>>
void WindowsController::ShowAfter(const A1& a1, const A2& a2) {
    if (!HasAnyVisible()) {
        ShowWindow<T>(a1, a2);
        return;
    }
    Enqueue([this, a1, a2] { ShowWindow<T>(a1, a2); });
}

template <class T, class A1, class A2>
requires std::derived_from<T, ParameterWindow<A1, A2>>
void WindowsController::ShowAfter(const A1& a1, const A2& a2,
                                  std::function<void(Window&)> onClose) {
    auto show = [this, a1, a2, onClose = std::move(onClose)] {
        // The callback is attached after showing, to this window instance alone; the instance is
        // destroyed after OnAfterClose, so the callback serves one close.
        T* wnd = ShowWindow<T>(a1, a2);
        if (onClose) {
            // The controller hands the caller's callback on: it ends with the controller.
            wnd->OnAfterClose.Subscribe(*this, onClose);
        }
    };
    if (!HasAnyVisible()) {
        show();
        return;
    }
    Enqueue(std::move(show));
}

template <class T>
requires std::derived_from<T, ParameterlessWindow> engine::Routine WindowsController::ShowWithDelay(
    float delay) {
    // Created before the wait, so copying the template and Init() are over when the delay ends and
    // only Show() is left.
    const engine::Ref<T> wnd(GetOrCreateWindow<T>());
    co_await engine::Seconds{delay};
    wnd->Show();
}

template <class T>
engine::Routine WindowsController::WaitForWindow() {
    // Tests for existence, not visibility, and takes no frame when the window exists already.
    while (GetWindow<T>() == nullptr) {
        co_await engine::NextFrame{};
    }
}

template <class T>
engine::Routine WindowsController::WaitForWindowForTime(float timeSeconds) {
    float t = 0.0F;
    // The time is tested before each frame, so the wait may overrun: with frames of 0.4 and a
    // limit of 1 the sum goes 0.4, 0.8, 1.2 and the wait ends after three. A timeout is not
    // reported; the caller has to look the window up again.
    while (t < timeSeconds && GetWindow<T>() == nullptr) {
        co_await engine::NextFrame{};
        t += time().deltaTime;
    }
}

template <class T>
engine::Routine WindowsController::WaitForWindowClose() {
    T* wnd = GetWindow<T>();
    if (wnd == nullptr) {
        co_return;
    }
    // Ends with this routine, however it ends (a stopped routine frees its frame).
    bool closed = false;
    // Declared after the flag it writes, so it is destroyed first and the handler cannot reach a
    // dead flag. The routine watches the flag instead of the window, which is destroyed right
    // after OnAfterClose.
    const engine::Subscription subscription =
        wnd->OnAfterClose.SubscribeScoped([&closed](Window&) { closed = true; });
    co_await engine::Until{[&closed] { return closed; }};
}

template <class T>
engine::Routine WindowsController::WaitForWindowThenWaitForClose() {
    co_await WaitForWindow<T>();
    co_await WaitForWindowClose<T>();
}

template <class T>
engine::Routine WindowsController::WaitForWindowForTimeThenWaitForClose(float timeSeconds) {
    // After a timeout there is no window to find, and the second wait ends at once.
    co_await WaitForWindowForTime<T>(timeSeconds);
    co_await WaitForWindowClose<T>();
}

template <class T>
engine::Routine WindowsController::CloseWindowAndWait() {
    T* wnd = GetWindow<T>();
    if (wnd == nullptr) {
        co_return;
    }
    // If the window is already closing, Close() does nothing and the wait joins that close. Should
    // the close be over by now, the window is off the registry and the wait returns at once.
    wnd->Close();
    co_await WaitForWindowClose<T>();
}

}  // namespace game
