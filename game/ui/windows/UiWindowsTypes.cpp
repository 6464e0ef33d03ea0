/*
 * Makes the game's window types known to the type registry under the names templates use. Enums go
 * in first, then one chain of windows, sections and widgets, and last the settings and loot types
 * through functions of their own. The fields a template can fill are declared elsewhere, in a
 * type's static Describe, as MainWindow does.
 */
#include "game/ui/windows/UiWindowsTypes.h"

#include "engine/resources/TypeRegistry.h"
#include "game/autogen/Enums.h"
#include "game/ui/windows/CheatsHotkeys.h"
#include "game/ui/windows/CoinsCounterWindow.h"
#include "game/ui/windows/ConfirmationWindow.h"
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
#include "game/ui/windows/market/ItemPreviewers.h"
#include "game/ui/windows/market/MarketUI.h"
#include "game/ui/windows/market/ShopItemUI.h"
#include "game/ui/windows/market/ShopPageUI.h"
#include "game/ui/windows/market/ShopTab.h"
#include "game/ui/windows/market/SkinPaint.h"
#include "game/ui/windows/rewards/BaseRewardSection.h"
#include "game/ui/windows/rewards/ChestView.h"
#include "game/ui/windows/rewards/ChestsWindow.h"
#include "game/ui/windows/rewards/DailyRewardView.h"
#include "game/ui/windows/rewards/DailyWindow.h"
#include "game/ui/windows/rewards/ItemRewardWindow.h"
#include "game/ui/windows/rewards/LevelProgression.h"
#include "game/ui/windows/rewards/LevelRewardFiller.h"
#include "game/ui/windows/rewards/LevelRewardSection.h"
#include "game/ui/windows/rewards/OfflineWindow.h"
#include "game/ui/windows/rewards/RewardButtonReveal.h"
#include "game/ui/windows/rewards/RewardsMenu.h"
#include "game/ui/windows/settings/SettingsTypes.h"
#include "game/ui/windows/widgets/Joystick.h"
#include "game/ui/windows/widgets/LocalizedText.h"
#include "game/ui/windows/widgets/PointerEventTrigger.h"

namespace game {

void RegisterUiWindowsTypes(engine::TypeRegistry& registry) {
    // MainWindow describes _playButtonAction as a template field, and these are the names for its
    // values. The strings are separate from the enumerators: renaming one in C++ leaves the
    // template name as it was, and a new enumerator has no name until it is added here.
    registry.RegisterEnum<EnumPlayButtonAction>(
        {{"ON_CLICK", EnumPlayButtonAction::ON_CLICK}, {"ON_DOWN", EnumPlayButtonAction::ON_DOWN}});
    // If EnumBuffType is already in the registry, that registration stays and this one is skipped.
    // The other two enums are registered without such a check.
    if (!registry.HasEnum(typeid(EnumBuffType))) {
        registry.RegisterEnum<EnumBuffType>({{"BUFF1", EnumBuffType::BUFF1},
                                             {"BUFF2", EnumBuffType::BUFF2},
                                             {"BUFF3", EnumBuffType::BUFF3}});
    }
    registry.RegisterEnum<EnumBuffBuying>({{"COINS", EnumBuffBuying::COINS},
                                           {"ADS", EnumBuffBuying::ADS},
                                           {"ALL", EnumBuffBuying::ALL}});
    // Each string repeats the C++ class name, but only by convention: renaming a class does not
    // change the string, and changing the string breaks the templates that use the old one. A new
    // screen, section or widget meant for templates needs an entry here, plus a Describe if the
    // template is to fill its fields. SliderControlWindow shows the other way: it has no Describe
    // and finds its control by path in OnCreate.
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
        .Register<DailyRewardView>("DailyRewardView")
        .Register<DailyWindow>("DailyWindow")
        .Register<OfflineWindow>("OfflineWindow")
        .Register<ChestView>("ChestView")
        .Register<ChestsWindow>("ChestsWindow")
        .Register<ItemRewardWindow>("ItemRewardWindow")
        .Register<LevelProgression>("LevelProgression")
        .Register<RewardsMenu>("RewardsMenu")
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
        .Register<CheatsHotkeys>("CheatsHotkeys")
        .Register<MarketUI>("MarketUI")
        .Register<ShopTab>("ShopTab")
        .Register<ShopPageUI>("ShopPageUI")
        .Register<ShopItemUI>("ShopItemUI")
        .Register<ConsumableItemPreviewer>("ConsumableItemPreviewer")
        .Register<SkinItemPreviewer>("SkinItemPreviewer")
        .Register<SkinPaint>("SkinPaint")
        .Register<ConfirmationWindow>("ConfirmationWindow");
    // The settings and loot types keep their own lists and receive the same registry, so a caller
    // of this function gets them as well and need not register them separately.
    RegisterSettingsTypes(registry);
    RegisterLootTypes(registry);
}

}  // namespace game
