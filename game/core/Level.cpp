/*
 * Runs one race from the line-up to its result. Init must come first, as it checks the racers and
 * measures the course; Play then sets them off, and OnUpdate keeps their progress current. The
 * first racer handed to FinishLevel decides between Victory and Lose, and both end in EndLevel,
 * which raises OnEnded. _gameOver admits only that first finisher, and _isEnded keeps a result
 * from being given twice.
 */
#include "game/core/Level.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/TypeRegistry.h"
#include "game/camera/CameraManager.h"
#include "game/core/FinishTrigger.h"
#include "game/core/LevelLeaderPresenter.h"
#include "game/core/LevelScreens.h"
#include "game/core/Session.h"
#include "game/persist/Save.h"
#include "game/race/Character.h"
#include "game/race/CharacterMovement.h"
#include "game/race/CharacterView.h"
#include "game/ui/windows/market/SkinPaint.h"

namespace game {

namespace {

constexpr int kVictoryCoins = 15;

void StartMoving(Character& racer) {
    // A racer without a movement component is left standing; it is not an error.
    if (CharacterMovement* movement = racer.Movement()) {
        movement->StartMoving();
    }
}

void StopMoving(Character& racer) {
    if (CharacterMovement* movement = racer.Movement()) {
        movement->StopMoving();
    }
}

}  // namespace

void Level::Describe(engine::TypeBuilder& t) {
    // Only the two racers are described as fields; the finish is looked up among the children in
    // Init.
    t.Field("Player", &Level::Player).Field("Bot", &Level::Bot);
}

void Level::SetSession(Session* session) {
    _session = session;
}

void Level::OnUpdate() {
    MeasureProgress();
}

void Level::MeasureProgress() {
    // Before Init there is no distance to measure against.
    if (_maxDistance <= 0.0F || !Player || !Bot) {
        return;
    }
    // Progress is the straight distance from the racer's own start over the player's
    // start-to-finish distance: 30 of 120 gives 0.25. It is not clamped, so a racer that runs on
    // past the finish can exceed 1.
    _playerProgress =
        glm::distance(_playerStartPosition, Player->transform().position()) / _maxDistance;
    _botProgress = glm::distance(_botStartPosition, Bot->transform().position()) / _maxDistance;
}

void Level::Init() {
    if (!Player || !Bot) {
        throw std::logic_error(gameObject().name() + ": a level needs a Player and a Bot");
    }
    CameraManager::Init();
    CameraManager::SetTarget(&Player->transform(), true);
    CameraManager::Activate(CameraTypeEnum::START);
    SkinPaint::ApplyEquipped(Save::Inventory(), Player->gameObject());
    Player->SetAction(Character::Action::Running);
    Bot->SetAction(Character::Action::Running);
    // Both starts are recorded while the racers still stand in place, since Play sets them moving.
    _playerStartPosition = Player->transform().position();
    _botStartPosition = Bot->transform().position();
    _finish = gameObject().GetComponentInChildren<FinishTrigger>(true);
    if (!_finish) {
        throw std::logic_error(gameObject().name() + ": a level needs a FinishTrigger");
    }
    // Set last: a distance above zero is what lets MeasureProgress begin.
    _maxDistance = glm::distance(_playerStartPosition, _finish->transform().position());
}

void Level::Play() {
    StartMoving(*Player);
    StartMoving(*Bot);
    CameraManager::Activate(CameraTypeEnum::PLAY);
    LevelScreens::ShowRace(*Player);
    // The leader's crown is optional; a level without the presenter races all the same.
    if (auto* crown = GetComponent<LevelLeaderPresenter>()) {
        crown->Enable();
    }
    _isEnded = false;
}

void Level::FinishLevel(Character& finishedCharacter) {
    // The second racer through the finish stops here. The headless race relies on this when it
    // lets both run on after the result.
    if (_gameOver) {
        return;
    }
    _gameOver = true;
    if (auto* crown = GetComponent<LevelLeaderPresenter>()) {
        crown->Disable();
    }
    StopMoving(*Player);
    StopMoving(*Bot);
    CameraManager::Activate(CameraTypeEnum::FINISH);
    LevelScreens::CloseProgress();
    // Compared by identity: anyone but the level's own player finishing first is a defeat.
    if (&finishedCharacter == Player.get()) {
        Victory();
    } else {
        Lose();
    }
}

void Level::Victory() {
    if (_isEnded) {
        return;
    }
    // A level raced without a session, as in a headless race, pays no coins.
    if (Session* session = _session.get()) {
        session->AddEarnedCoins(kVictoryCoins);
    }
    if (CharacterView* view = Player->View()) {
        view->Dance();
    }
    LevelScreens::ShowWin();
    EndLevel(EnumLevelResult::WIN);
}

void Level::Lose() {
    if (_isEnded) {
        return;
    }
    // The view is the player's here too: the loser's reaction is shown, not the bot's triumph.
    if (CharacterView* view = Player->View()) {
        view->Lose();
    }
    LevelScreens::ShowLose();
    EndLevel(EnumLevelResult::FAIL);
}

void Level::EndLevel(EnumLevelResult result) {
    LevelScreens::CloseSwitch();
    // Set before the event, so a listener that calls back into the level finds it ended.
    _isEnded = true;
    OnEnded.Raise(result);
}

Character* Level::Leader() const {
    // A tie goes to the bot: with both at 0.5 the comparison is false.
    return _playerProgress > _botProgress ? Player.get() : Bot.get();
}

engine::Transform* Level::GetPlayerTransform() const {
    return Player ? &Player->transform() : nullptr;
}

}  // namespace game
