#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the window framework's and the widgets' components for templates:
// "WindowsController", "BackgroundController", "ClickHandlerMediator", "SafeArea",
// "WindowAnimationSettings", "CheckBox", "SliderControl", "SliderHandle", "CustomSlider",
// "SkipButton", "UiEffectPulse", "UiEffectRotate", and the AnimationType names. Needs the
// engine's UI, animation and tween types registered as well (their Register functions).
void RegisterUiTypes(engine::TypeRegistry& registry);

}  // namespace game
