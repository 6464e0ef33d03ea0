#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/autogen/ConfRecords.h"
#include "game/ui/Window.h"
#include "game/ui/windows/rewards/BaseRewardSection.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// What the player answered to the offered item.
enum class RewardStatus : int32_t { PlayerNeedsReward = 0, PlayerRefused = 1 };
using RewardWindowResult = std::function<void(RewardStatus)>;

// The completed level reward offered to the player ("UI/Windows/ItemRewardWindow"): the item's
// picture, an advertisement button that takes it and a skip button that refuses it. The
// window reports the answer and leaves closing to whoever opened it.
class ItemRewardWindow final : public ParameterlessWindow {
public:
    bool NeedShowBackground() const override { return true; }
    bool CanBeClosedByBackground() const override { return false; }

    void OnInit() override;
    void OnShowed() override;

    void SetItem(const ConfLevelRewardItem& rewardItem);
    void SetCallback(RewardWindowResult callback) { _callback = std::move(callback); }

    // Throws std::out_of_range naming "result" for a value outside EnumRewardResult.
    void OnRewardResult(EnumRewardResult result);

    RewardButtonsSection* RewardButtonsSection() const { return _rewardButtonsSection.get(); }
    engine::Image* ItemIcon() const { return _itemIcon.get(); }

    static void Describe(engine::TypeBuilder& t);

private:
    void Report(RewardStatus status);

    engine::Ref<engine::Image> _itemIcon;
    RewardWindowResult _callback;
    engine::Ref<game::RewardButtonsSection> _rewardButtonsSection;
};

}  // namespace game
