#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/WindowAnimationSettings.h"

namespace game {

// The base of every screen. A window lives under the controller's window container and is
// made visible with Show(), invisible with Hide() (after its close animation, when it has an
// animator), and gone with Close(). The controller creates windows; screens derive from
// ParameterlessWindow or ParameterWindow<...>.
class Window : public engine::Component, public engine::IAnimationEventReceiver {
public:
    engine::Event<> OnButtonClick;
    engine::Event<Window&> OnClose;
    engine::Event<Window&> OnHide;
    engine::Event<Window&> OnAfterClose;
    engine::Event<Window&> OnShow;

    static constexpr int OpenTrigger = engine::Animator::StringToHash("OpenTrigger");
    static constexpr int CloseTrigger = engine::Animator::StringToHash("CloseTrigger");
    static constexpr int AnimationInteger = engine::Animator::StringToHash("Animation");
    // The animation event a close animation fires at its end.
    static constexpr std::string_view kAnimationCompleteEvent = "AnimationComplete";

    void Init();
    void Show();
    void Hide();
    void Close();
    engine::Routine CloseRoutine();
    // Waits delay seconds, then Close(); the caller runs it.
    engine::Routine CloseWithDelay(float delay);
    void SetVisible(bool value);
    void SetMouseInteraction(bool state);
    bool IsVisible() const;
    void OnButtonClicked() { OnButtonClick.Raise(); }
    void AnimationComplete();

    virtual void OnInit() {}
    virtual void OnShowed() {}
    virtual void OnHidden() {}
    virtual bool NeedShowBackground() const { return false; }
    virtual int ZOrder() const { return 0; }
    virtual bool CanBeClosedByBackground() const { return false; }
    virtual std::string WindowOpenSfx() const { return "window_open"; }
    virtual std::string WindowCloseSfx() const { return "window_close"; }

    // "Name (type)", as the window stack report lists it.
    std::string ToString() const;
    bool isClosed() const { return _isClosed; }
    bool hasPendingAnimationComplete() const {
        return static_cast<bool>(_animationCompleteCallback);
    }

    void OnAnimationEvent(std::string_view name) override;

protected:
    // The settings the animator plays; an animated window left without them (its Init failed)
    // reports that instead of touching nothing.
    const WindowAnimationSettings& AnimationSettings() const;

    bool _isClosed = false;
    bool _closeStarted = false;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<WindowAnimationSettings> _animationSettings;
    std::function<void()> _animationCompleteCallback;
};

// A window opened without arguments.
class ParameterlessWindow : public Window {
public:
    void Show() { Window::Show(); }
};

// A window opened with one to three arguments. Show(args) shows the window and then hands it
// the arguments through OnShow(args) — also when it was visible already, in which case the
// open animation and the OnShow event are not replayed. (Inside a ParameterWindow the event
// is reached as Window::OnShow.)
template <class... A>
class ParameterWindow : public Window {
    static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 3, "one to three window arguments");

public:
    void Show(const A&... args) {
        Window::Show();
        OnShow(args...);
    }
    virtual void OnShow(const A&... /*args*/) {}
};

}  // namespace game
