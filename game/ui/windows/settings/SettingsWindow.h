#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/ui/CheckBox.h"
#include "game/ui/Window.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The settings screen ("UI/Windows/SettingsWindow"): the sound and vibration switches, the
// language row and the way to the information screen. Every opening is a new instance, so the
// boxes always start from the stored switches. The optional members may be left out of the
// template; the ads and CCPA boxes do nothing by design.
class SettingsWindow final : public ParameterlessWindow {
public:
    void OpenInformationWindow();
    void OpenLanguageWindow();
    void OnSoundBoxClick(bool isCheckboxEnabled);
    void OnVibrationBoxClick(bool isCheckboxEnabled);
    void OnBackupItemsClick() {}
    void OnAdsBoxClick(bool /*isCheckboxEnabled*/) {}
    void OnCCPABoxClick(bool /*isCheckboxEnabled*/) {}

    int ZOrder() const override { return -5; }
    void OnInit() override;

    static void Describe(engine::TypeBuilder& t);

private:
    void WireOptionalBoxes();

    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backupItemsButton;
    engine::Ref<engine::Button> _gdprButton;
    engine::Ref<engine::Button> _languageButton;
    engine::Ref<CheckBox> _soundBox;
    engine::Ref<CheckBox> _vibrationBox;
    engine::Ref<CheckBox> _adsBox;
    engine::Ref<CheckBox> _ccpaBox;
};

}  // namespace game
