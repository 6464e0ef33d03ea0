/*
 * Runs a window through showing, hiding and closing. Show activates the object before it starts
 * the animation and reports; Hide either finishes at once or parks its last steps in a callback
 * until the animator's completion event. Close builds on Hide: a routine on the controller's
 * object waits for the window to go inactive, raises the close events and destroys it. Init has to
 * run first, since it finds the animator that decides between the two ways of hiding.
 */
#include "game/ui/Window.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "game/base/NullReferenceError.h"
#include "game/base/SceneObjectExtensions.h"
#include "game/base/TypeName.h"
#include "game/ui/UI.h"

namespace game {

void WindowAnimationSettings::Describe(engine::TypeBuilder& t) {
    t.Field("openAnimation", &WindowAnimationSettings::openAnimation)
        .Field("closeAnimation", &WindowAnimationSettings::closeAnimation);
}

void Window::Init() {
    _animator = GetComponent<engine::Animator>();
    _animationSettings = GetComponent<WindowAnimationSettings>();
    if (_animator && !_animationSettings) {
        throw std::logic_error("Window with Animator must have WindowAnimationSettings component.");
    }
    OnInit();
}

const WindowAnimationSettings& Window::AnimationSettings() const {
    const WindowAnimationSettings* settings = _animationSettings.get();
    if (settings == nullptr) {
        throw NullReferenceError("Window '" + name() +
                                 "' has an Animator but no WindowAnimationSettings");
    }
    return *settings;
}

void Window::Show() {
    if (IsVisible()) {
        return;
    }
    SetVisible(true);
    if (engine::Animator* animator = _animator.get()) {
        animator->SetInteger(AnimationInteger, AnimationSettings().OpenAnimation());
        animator->SetTrigger(OpenTrigger);
    }
    OnShowed();
    OnShow.Raise(*this);
}

void Window::Hide() {
    if (!IsVisible()) {
        return;
    }
    // OnHidden() still runs on an active object; OnHide listeners find it inactive already, so
    // IsVisible() is false for them.
    auto finish = [this] {
        OnHidden();
        SetVisible(false);
        OnHide.Raise(*this);
    };
    if (engine::Animator* animator = _animator.get()) {
        animator->SetInteger(AnimationInteger, AnimationSettings().CloseAnimation());
        animator->SetTrigger(CloseTrigger);
        SetMouseInteraction(false);
        // The window stays active, and a close keeps waiting, until AnimationComplete() runs this;
        // the close animation therefore has to fire its event.
        _animationCompleteCallback = finish;
        return;
    }
    finish();
}

void Window::Close() {
    // Once a close is under way a second one must not start another close routine: that
    // would raise the close events twice and run two queued showings.
    if (_isClosed || _closeStarted) {
        return;
    }
    _closeStarted = true;
    Hide();
    UI::StartRoutine(CloseRoutine());
}

engine::Routine Window::CloseRoutine() {
    // Guards against the window being destroyed during the wait, when this would dangle; the
    // lambda holds its own copy.
    const engine::Ref<Window> self(this);
    co_await engine::Until{[self] { return !self || !self->gameObject().activeSelf(); }};
    if (!self) {
        co_return;
    }
    _isClosed = true;
    OnClose.Raise(*this);
    OnAfterClose.Raise(*this);
    // Tested again because a listener of the two events may have destroyed the window.
    if (self) {
        world().Destroy(gameObject());
    }
}

engine::Routine Window::CloseWithDelay(float delay) {
    const engine::Ref<Window> self(this);
    co_await engine::Seconds{delay};
    if (self) {
        Close();
    }
}

void Window::SetVisible(bool value) {
    gameObject().SetActive(value);
    SetMouseInteraction(value);
}

void Window::SetMouseInteraction(bool state) {
    SceneObjectExtensions::GetOrCreate<engine::CanvasGroup>(gameObject()).blocksRaycasts = state;
}

bool Window::IsVisible() const {
    try {
        // A destroyed object or a throwing lookup counts as not visible.
        return anchor()->alive && gameObject().activeInHierarchy();
    } catch (...) {
        return false;
    }
}

void Window::AnimationComplete() {
    if (!_animationCompleteCallback) {
        return;
    }
    // Moved out first: the callback may hide, show or close this window again.
    std::function<void()> callback = std::move(_animationCompleteCallback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly for the
    // test above and for hasPendingAnimationComplete().
    _animationCompleteCallback = nullptr;
    callback();
}

void Window::OnAnimationEvent(std::string_view name) {
    if (name == kAnimationCompleteEvent) {
        AnimationComplete();
    }
}

std::string Window::ToString() const {
    return name() + " (" + FullTypeName(typeid(*this)) + ")";
}

}  // namespace game
