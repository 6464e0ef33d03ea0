#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {
class GameObject;
class TypeBuilder;
}  // namespace engine

namespace game {

class DailyReward;
class OfflineReward;

// The reward buttons of the main screen ("UI/Templates/RewardsMenu", put under the main screen
// in builds that switch a reward screen on): the daily calendar (with a dot while today's gift
// waits), the coins for the time away (only while there are some) and, in developer builds,
// the test screen that opens every other reward screen. The player opens each when they like,
// so no reward screen ever stands in the way of the play button.
class RewardsMenu final : public engine::Component {
public:
    static constexpr const char* kTemplate = "UI/Templates/RewardsMenu";

    // Any of its buttons can show in this build.
    static bool HasButtons();
    // Puts the menu under the main screen (where HasButtons); none otherwise.
    static RewardsMenu* AttachTo(engine::GameObject& mainWindow);

    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void OnUpdate() override { Refresh(); }

    void OpenDaily();
    void OpenOffline();
    void OpenTestPlay();

    static void Describe(engine::TypeBuilder& t);

private:
    void Refresh();
    static DailyReward* Daily();
    static OfflineReward* Offline();

    engine::Ref<engine::Button> _dailyButton;
    engine::Ref<engine::GameObject> _dailyBadge;
    engine::Ref<engine::Button> _offlineButton;
    engine::Ref<engine::Button> _testPlayButton;
};

}  // namespace game
