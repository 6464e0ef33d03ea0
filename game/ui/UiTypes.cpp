/*
 * Ties string names to the C++ types of the window framework and its widgets in one pass over the
 * given registry, which has to happen before templates naming these types are loaded.
 */
#include "game/ui/UiTypes.h"

#include "engine/resources/TypeRegistry.h"
#include "game/ui/BackgroundController.h"
#include "game/ui/CheckBox.h"
#include "game/ui/ClickHandlerMediator.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SkipButton.h"
#include "game/ui/SliderControl.h"
#include "game/ui/SliderHandle.h"
#include "game/ui/SliderItem.h"
#include "game/ui/UiEffects.h"
#include "game/ui/WindowAnimationSettings.h"
#include "game/ui/WindowsController.h"

namespace game {

void RegisterUiTypes(engine::TypeRegistry& registry) {
    // The strings are what a template writes for openAnimation and closeAnimation. The animator
    // receives the numbers behind them, so "Left" reaches it as 2.
    registry.RegisterEnum<AnimationType>({{"Top", AnimationType::Top},
                                          {"Bottom", AnimationType::Bottom},
                                          {"Left", AnimationType::Left},
                                          {"Right", AnimationType::Right}});
    // Each string is a key of its own, so a class can be renamed without touching templates as
    // long as its string stays.
    registry.Register<WindowsController>("WindowsController")
        .Register<BackgroundController>("BackgroundController")
        .Register<ClickHandlerMediator>("ClickHandlerMediator")
        .Register<SafeArea>("SafeArea")
        .Register<WindowAnimationSettings>("WindowAnimationSettings")
        .Register<CheckBox>("CheckBox")
        .Register<SliderControl>("SliderControl")
        .Register<SliderHandle>("SliderHandle")
        .Register<SliderItem>("SliderItem")
        .Register<CustomSlider>("CustomSlider")
        .Register<SkipButton>("SkipButton")
        .Register<UiEffectPulse>("UiEffectPulse")
        .Register<UiEffectRotate>("UiEffectRotate");
}

}  // namespace game
