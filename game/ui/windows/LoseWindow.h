#pragma once

#include "engine/core/Ref.h"
#include "game/ui/Window.h"
#include "game/ui/windows/rewards/BaseRewardSection.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The screen after a lost race ("UI/Windows/LoseWindow"): try the level again (skip), or skip
// past it after a rewarded advertisement. The coins of a lost level are never banked.
class LoseWindow final : public ParameterlessWindow {
public:
    void OnInit() override;
    void OnShowed() override;

    // FAIL begins the section again, SKIP restarts the level, anything else skips it.
    void OnRewardSectionResult(EnumRewardResult result);

    RewardButtonsSection* RewardButtons() const { return _rewardButtonsSection.get(); }

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Ref<RewardButtonsSection> _rewardButtonsSection;
};

}  // namespace game
