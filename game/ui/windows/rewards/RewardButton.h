#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The rewarded-advertisement button of a reward section. A click shows a rewarded
// advertisement at _placement; when it pays, the button hides and reports true to its handler,
// when it is closed unpaid it reports false.
class RewardButton : public engine::Component {
public:
    virtual void Init() {}
    virtual void Begin();
    virtual void OnRewardLoaded() {}
    void SetPlacement(std::string placement) { _placement = std::move(placement); }
    const std::string& Placement() const { return _placement; }
    void SetHandler(std::function<void(bool)> handler) { _rewardCallback = std::move(handler); }

    // Shows the take message, hides the loading one, runs OnRewardLoaded, ends a frame later.
    engine::Routine RewardRoutine();
    // Shows the button and waits, frame by frame, until an advertisement is ready.
    engine::Routine ADsLoadingRoutine();

    engine::Button* button() const { return _button.get(); }

    void OnCreate() override;

    static void Describe(engine::TypeBuilder& t);

protected:
    void Report(bool paid);
    static void SetShown(engine::Component* c, bool shown);

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _takeMessage;
    engine::Ref<engine::Text> _loadingMessage;
    engine::Ref<engine::Image> _statusIcon;
    std::string _loadingSprite;
    std::string _readySprite;
    std::function<void(bool)> _rewardCallback;
    std::string _placement = "non";

private:
    void OnClick();
};

}  // namespace game
