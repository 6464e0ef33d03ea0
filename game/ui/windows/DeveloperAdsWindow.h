#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/ui/CheckBox.h"
#include "game/ui/Window.h"

namespace engine {
class TypeBuilder;
}

namespace game {

enum class DeveloperAdKind { Interstitial, Reward };

// The stand-in advertisement of a developer build ("UI/Windows/DeveloperAdsWindow"): counts
// down three seconds of real time with the game's time scale at 0, then hides, gives the time
// scale back and, for a rewarded one, grants the reward (Ads::GrantReward) or, with the fail
// switch on, reports the failure (Ads::ReportFail). An interstitial grants nothing. A request
// while a countdown runs is ignored; hidden early (the level is rebuilt), it grants nothing.
class DeveloperAdsWindow final : public ParameterWindow<DeveloperAdKind> {
public:
    static constexpr int kSeconds = 3;

    void OnInit() override;
    void OnShow(const DeveloperAdKind& kind) override;
    void OnDisable() override;
    void OnDestroy() override;

    bool FailRewards() const { return _failRewards; }
    // Also sets the toggle on the window.
    void SetFailRewards(bool fail);
    bool CountingDown() const { return _savedTimeScale.has_value(); }

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Routine Countdown(DeveloperAdKind kind);
    void ShowSecondsLeft(int seconds);
    void RestoreTimeScale();

    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Text> _countdownText;
    engine::Ref<CheckBox> _failToggle;
    bool _failRewards = false;
    std::optional<float> _savedTimeScale;
    uint64_t _toggleToken = 0;
};

}  // namespace game
