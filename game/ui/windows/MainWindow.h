#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/ui/Window.h"
#include "game/ui/windows/EnumPlayButtonAction.h"
#include "game/ui/windows/buffs/BuffSection.h"
#include "game/ui/windows/widgets/LocalizedText.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The screen before the race ("UI/Windows/MainWindow"): the level caption, the play button,
// the shop and settings buttons and the buff section. Play hides it and launches the race; it
// is only hidden, so every level build shows the same instance again and refreshes the caption.
// The shop button opens the market screen on "@market/market"; settings opens the settings.
class MainWindow final : public ParameterlessWindow {
public:
    void Play();
    // The caption's "INDEX": the completed levels + 1.
    void SyncLevelNumber();
    void OpenMarket();
    void OpenSettings();

    EnumPlayButtonAction PlayButtonAction() const { return _playButtonAction; }
    BuffSection* buffSection() const { return _buffSection.get(); }

    void OnInit() override;
    void OnShowed() override { SyncLevelNumber(); }

    static void Describe(engine::TypeBuilder& t);

private:
    void WirePlayButton();

    engine::Ref<engine::Button> _playButton;
    EnumPlayButtonAction _playButtonAction = EnumPlayButtonAction::ON_CLICK;
    engine::Ref<engine::Button> _shopButton;
    engine::Ref<engine::Button> _settingsButton;
    engine::Ref<LocalizedText> _levelNumberParameter;
    engine::Ref<BuffSection> _buffSection;
};

}  // namespace game
