/*
 * Connects the settings screen's controls to the player's switches and to the two further screens.
 * OnInit fills the sound and vibration boxes from PlayerSwitches and then subscribes to them; a
 * change on a box leads to a toggle in PlayerSwitches, which holds the real state. The language
 * and information buttons open their windows without closing this one.
 */
#include "game/ui/windows/settings/SettingsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"
#include "game/ui/UI.h"
#include "game/ui/windows/settings/GDPRWindow.h"
#include "game/ui/windows/settings/LanguageWindow.h"
#include "game/ui/windows/settings/PlayerSwitches.h"

namespace game {

void SettingsWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_closeButton", &SettingsWindow::_closeButton)
        .Field("_backupItemsButton", &SettingsWindow::_backupItemsButton)
        .Field("_gdprButton", &SettingsWindow::_gdprButton)
        .Field("_languageButton", &SettingsWindow::_languageButton)
        .Field("_soundBox", &SettingsWindow::_soundBox)
        .Field("_vibrationBox", &SettingsWindow::_vibrationBox)
        .Field("_adsBox", &SettingsWindow::_adsBox)
        .Field("_ccpaBox", &SettingsWindow::_ccpaBox);
}

void SettingsWindow::OnInit() {
    _closeButton->onClick.Subscribe(*this, [this] { Close(); });
    // The state is set before the subscription: the handler toggles, so an event raised while
    // filling in the box would flip the stored switch.
    _soundBox->SetState(PlayerSwitches::SoundIsActive());
    _soundBox->OnChangeState.Subscribe(*this, [this](bool on) { OnSoundBoxClick(on); });
    _vibrationBox->SetState(PlayerSwitches::VibrationIsActive());
    _vibrationBox->OnChangeState.Subscribe(*this, [this](bool on) { OnVibrationBoxClick(on); });
    // Buttons that a template may leave out are fetched with get() and tested. The close button
    // and the two switch boxes above are used directly and must be present.
    if (engine::Button* backup = _backupItemsButton.get()) {
        backup->onClick.Subscribe(*this, [this] { OnBackupItemsClick(); });
    }
    if (engine::Button* gdpr = _gdprButton.get()) {
        gdpr->onClick.Subscribe(*this, [this] { OpenInformationWindow(); });
    }
    if (engine::Button* language = _languageButton.get()) {
        language->onClick.Subscribe(*this, [this] { OpenLanguageWindow(); });
    }
    WireOptionalBoxes();
}

void SettingsWindow::WireOptionalBoxes() {
    if (CheckBox* ccpa = _ccpaBox.get()) {
        ccpa->SetInteractable(false);
        ccpa->SetState(false);
        ccpa->OnChangeState.Subscribe(*this, [this](bool on) { OnCCPABoxClick(on); });
        ccpa->gameObject().SetActive(false);
    }
    if (CheckBox* ads = _adsBox.get()) {
        // Subscribing before SetState does no harm here, as OnAdsBoxClick has an empty body.
        ads->OnChangeState.Subscribe(*this, [this](bool on) { OnAdsBoxClick(on); });
        ads->SetState(true);
        ads->SetInteractable(true);
    }
}

void SettingsWindow::OpenInformationWindow() {
    UI::ShowWindow<GDPRWindow>();
}

void SettingsWindow::OpenLanguageWindow() {
    UI::ShowWindow<LanguageWindow>();
}

void SettingsWindow::OnSoundBoxClick(bool /*isCheckboxEnabled*/) {
    // The box's new value is ignored and the switch is flipped. The two agree because they start
    // equal: both on, one click, both off.
    PlayerSwitches::SoundToggle();
}

void SettingsWindow::OnVibrationBoxClick(bool /*isCheckboxEnabled*/) {
    PlayerSwitches::VibrationToggle();
}

}  // namespace game
