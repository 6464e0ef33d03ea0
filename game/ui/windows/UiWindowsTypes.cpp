#include "game/ui/windows/UiWindowsTypes.h"

#include "engine/resources/TypeRegistry.h"
#include "game/autogen/Enums.h"
#include "game/ui/windows/CheatsHotkeys.h"
#include "game/ui/windows/CoinsCounterWindow.h"
#include "game/ui/windows/DeveloperAdsWindow.h"
#include "game/ui/windows/JoystickWindow.h"
#include "game/ui/windows/LevelProgressWindow.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/MainWindow.h"
#include "game/ui/windows/SliderControlWindow.h"
#include "game/ui/windows/SwitchWindow.h"
#include "game/ui/windows/TestPlayWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "game/ui/windows/buffs/BuffPresenter.h"
#include "game/ui/windows/buffs/BuffSection.h"
#include "game/ui/windows/loot/LootTypes.h"
#include "game/ui/windows/rewards/BaseRewardSection.h"
#include "game/ui/windows/rewards/LevelRewardFiller.h"
#include "game/ui/windows/rewards/LevelRewardSection.h"
#include "game/ui/windows/rewards/RewardButtonReveal.h"
#include "game/ui/windows/widgets/Joystick.h"
#include "game/ui/windows/widgets/LocalizedText.h"
#include "game/ui/windows/widgets/PointerEventTrigger.h"

namespace game {

void RegisterUiWindowsTypes(engine::TypeRegistry& registry) {
    registry.RegisterEnum<EnumPlayButtonAction>(
        {{"ON_CLICK", EnumPlayButtonAction::ON_CLICK}, {"ON_DOWN", EnumPlayButtonAction::ON_DOWN}});
    if (!registry.HasEnum(typeid(EnumBuffType))) {
        registry.RegisterEnum<EnumBuffType>({{"BUFF1", EnumBuffType::BUFF1},
                                             {"BUFF2", EnumBuffType::BUFF2},
                                             {"BUFF3", EnumBuffType::BUFF3}});
    }
    registry.RegisterEnum<EnumBuffBuying>({{"COINS", EnumBuffBuying::COINS},
                                           {"ADS", EnumBuffBuying::ADS},
                                           {"ALL", EnumBuffBuying::ALL}});
    registry.Register<DeveloperAdsWindow>("DeveloperAdsWindow")
        .Register<LocalizedText>("LocalizedText")
        .Register<PointerEventTrigger>("PointerEventTrigger")
        .Register<Joystick>("Joystick")
        .Register<CoinsCounterWindow>("CoinsCounterWindow")
        .Register<RewardButton>("RewardButton")
        .Register<RewardTimerButton>("RewardTimerButton")
        .Register<RewardButtonsSection>("RewardButtonsSection")
        .Register<TimerRewardButtonsSection>("TimerRewardButtonsSection")
        .Register<RewardButtonReveal>("RewardButtonReveal")
        .Register<LevelRewardFiller>("LevelRewardFiller")
        .Register<LevelRewardSection>("LevelRewardSection")
        .Register<BuffPresenter>("BuffPresenter")
        .Register<BuffSection>("BuffSection")
        .Register<MainWindow>("MainWindow")
        .Register<LevelProgressWindow>("LevelProgressWindow")
        .Register<SwitchWindow>("SwitchWindow")
        .Register<WinWindow>("WinWindow")
        .Register<LoseWindow>("LoseWindow")
        .Register<JoystickWindow>("JoystickWindow")
        .Register<SliderControlWindow>("SliderControlWindow")
        .Register<TestPlayWindow>("TestPlayWindow")
        .Register<CheatsHotkeys>("CheatsHotkeys");
    RegisterLootTypes(registry);
}

}  // namespace game
