#pragma once

#include <functional>

namespace game {

// The social-login service as SDK reaches it.
class ISocialLoginClient {
public:
    using InitHandler = std::function<void()>;
    // true when the game is shown again, false when the client hides it.
    using VisibilityHandler = std::function<void(bool shown)>;

    virtual ~ISocialLoginClient() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(InitHandler onComplete, VisibilityHandler onVisibilityChanged) = 0;
    virtual void ActivateApp() = 0;
};

// A desktop build has no social login: initialisation completes at once and activation goes
// nowhere.
class NullSocialLoginClient final : public ISocialLoginClient {
public:
    bool IsInitialized() const override { return _initialized; }
    void Init(InitHandler onComplete, VisibilityHandler /*onVisibilityChanged*/) override {
        _initialized = true;
        if (onComplete) {
            onComplete();
        }
    }
    void ActivateApp() override {}

private:
    bool _initialized = false;
};

}  // namespace game
