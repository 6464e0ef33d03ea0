/*
 * Moves the race's bar and marks from the level flow's progress values. Showing the window arms it
 * and records where each mark sits; later updates replace only the x of those recorded positions,
 * so the marks keep the height the template gave them. Until it has been shown, or while the flow
 * has no level, an update changes nothing.
 */
#include "game/ui/windows/LevelProgressWindow.h"

#include "engine/resources/TypeRegistry.h"
#include "game/ui/windows/LevelFlow.h"

namespace game {

void LevelProgressWindow::Describe(engine::TypeBuilder& t) {
    t.Field("_bar", &LevelProgressWindow::_bar)
        .Field("_maxWidth", &LevelProgressWindow::_maxWidth)
        .Field("_playerMark", &LevelProgressWindow::_playerMark)
        .Field("_botMark", &LevelProgressWindow::_botMark);
}

void LevelProgressWindow::OnShowed() {
    _isActive = true;
    if (_playerMark) {
        _playerMarkPosition = engine::Vec3(_playerMark->anchoredPosition(), 0.0F);
    }
    if (_botMark) {
        _botMarkPosition = engine::Vec3(_botMark->anchoredPosition(), 0.0F);
    }
}

void LevelProgressWindow::OnUpdate() {
    const ILevelFlow* flow = LevelFlow::CurrentOrNull();
    if (!_isActive || flow == nullptr || !flow->HasLevel()) {
        return;
    }
    const float player = flow->PlayerProgress();
    const float bot = flow->BotProgress();
    if (engine::RectTransform* mark = _playerMark.get()) {
        // Progress is a fraction of the track: with the default width of 800, 0.25 puts the mark
        // at x = 200.
        _playerMarkPosition.x = player * _maxWidth;
        mark->SetAnchoredPosition3D(_playerMarkPosition);
    }
    if (engine::RectTransform* mark = _botMark.get()) {
        _botMarkPosition.x = bot * _maxWidth;
        mark->SetAnchoredPosition3D(_botMarkPosition);
    }
    if (engine::RectTransform* bar = _bar.get()) {
        bar->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, _maxWidth * player);
    }
}

}  // namespace game
