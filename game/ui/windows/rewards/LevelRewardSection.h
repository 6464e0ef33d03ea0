#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/LevelRewardProgression.h"
#include "game/ui/windows/rewards/ItemRewardWindow.h"
#include "game/ui/windows/rewards/LevelRewardFiller.h"

namespace game {

// The win screen's progress towards a reward item ("IconsFillBar" holds its fill bar). Each
// won level fills it a little; when it reaches 100 % the item window offers the item: taken,
// it is the player's and the next item is chosen; refused, the section hides and the full bar
// waits for the next win. Without the game's configuration or saved reward there is no reward.
class LevelRewardSection : public engine::Component {
public:
    bool IsWorking() const { return _isWorking; }
    bool HasReward() const { return _progression != nullptr && _progression->HasReward(); }
    const LevelRewardProgression* Progression() const { return _progression.get(); }

    void Init(std::string_view alias);
    void ChangeProgress(bool canCompletedProgress);
    void Show() { gameObject().SetActive(true); }
    void Hide() { gameObject().SetActive(false); }

    // Throws std::out_of_range naming "result" for a value outside RewardStatus.
    void OnItemWindowResult(RewardStatus result);

    void OnCreate() override;

private:
    // The win screen initialises the section before it first shows it, that is before this
    // object's own creation has run: the fill bar is also looked up then.
    void FindFiller();
    void OnFillCompleted();

    bool _isWorking = false;
    std::unique_ptr<LevelRewardProgression> _progression;
    engine::Ref<LevelRewardFiller> _filler;
    uint64_t _fillToken = 0;
    engine::Ref<ItemRewardWindow> _rewardWindow;
};

}  // namespace game
