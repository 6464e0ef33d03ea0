/*
 * Carries a level from building to result: clears the old one, instantiates the one that the saved
 * progress names, subscribes to its end and starts play on launch. Building and launching run as
 * routines that share the references to the level and its holder, so a level must be built before
 * it is launched. A win moves the progress on before the result is passed to listeners. The coin
 * count runs alongside: zeroed at launch, then added to or multiplied, and emptied into the
 * inventory on saving.
 */
#include "game/core/Session.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/G.h"
#include "game/core/GameSettings.h"
#include "game/core/Level.h"
#include "game/core/LevelInstance.h"
#include "game/core/LevelScreens.h"
#include "game/core/LevelSettings.h"
#include "game/core/PlayerProgress.h"
#include "game/persist/Save.h"

namespace game {

namespace {

// The earned coins are a signed 32-bit count: sums and products beyond it stop at its ends.
int Saturated(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

}  // namespace

Session& Session::Create() {
    engine::GameObject& object = engine::World::Current().CreateGameObject(kObjectName);
    return object.AddComponent<Session>();
}

void Session::OnCreate() {
    // The game scene brings its own holder; the first clear replaces it like any other.
    _levelHolder = world().Find(kHolderName);
    LevelFlow::Install(*this);
}

void Session::OnDestroy() {
    LevelFlow::Uninstall(*this);
}

void Session::CreateLevel() {
    StartRoutine(BuildLevelRoutine());
}

void Session::CreateAndLaunchLevel() {
    StartRoutine(CreateAndLaunchRoutine());
}

engine::Routine Session::CreateAndLaunchRoutine() {
    // Waits for the whole building routine, including its one-frame pause, so play starts no
    // earlier than the frame after Init.
    co_await BuildLevelRoutine();
    LaunchLevel();
}

engine::Routine Session::BuildLevelRoutine() {
    LevelScreens::ShowMain();
    TryClear();
    CreateLevelById(Save::Progress().LevelId());
    // Subscribed before Init, so an end raised as early as Init still reaches the handler.
    _endToken = _level->OnEnded.Subscribe(
        *this, [this](EnumLevelResult result) { OnLevelEndedHandler(result); });
    _level->Init();
    co_await engine::NextFrame{};
}

void Session::TryClear() {
    engine::GameObject* holder = _levelHolder.get();
    if (holder == nullptr) {
        return;
    }
    // A holder can be present without a level, as when the scene brought it; then there is no
    // subscription to drop. Otherwise the old level is cut off here, so a late end from it can't
    // advance the progress.
    if (game::Level* level = _level.get()) {
        level->OnEnded.Unsubscribe(_endToken);
    }
    // Destroying waits for the end of the frame; inactive at once, the old level takes no part
    // in the physics steps the new one may meet before then.
    holder->SetActive(false);
    for (const auto& child : holder->children()) {
        world().Destroy(*child);
    }
    world().Destroy(*holder);
    // The destroyed holder lingers until the end of the frame. Dropping the reference now makes
    // CreateLevelById create a fresh holder instead of building under the dying one.
    _levelHolder.reset();
}

void Session::CreateLevelById(uint32_t level) {
    if (!_levelHolder) {
        _levelHolder = &world().CreateGameObject(kHolderName);
    }
    const engine::Template& tpl = LevelSettings::GetTemplateByID(level);
    engine::GameObject& instance = BuildLevelInstance(world(), tpl, &_levelHolder->transform());
    instance.SetName("Level " + std::to_string(level));
    auto* root = instance.GetComponent<game::Level>();
    // Thrown before _level is assigned. The instance already hangs under the holder, so the next
    // TryClear removes it.
    if (root == nullptr) {
        throw std::logic_error(LevelSettings::GetTemplatePath(level) + " has no Level on its root");
    }
    _level = root;
    root->SetSession(this);
}

void Session::LaunchLevel() {
    // The routine's first part runs at once, so OnLevelStarted listeners find the coins at 0 and
    // Play already called.
    StartRoutine(LaunchRoutine());
    OnLevelStarted.Raise();
}

engine::Routine Session::LaunchRoutine() {
    _earnedCoinsAmount = 0;
    _level->Play();
    co_await engine::NextFrame{};
}

void Session::BuildLevel() {
    // Comes first because the building routine shows the main screen as soon as it starts.
    LevelScreens::HideVisibleStack();
    StartRoutine(BuildLevelRoutine());
}

void Session::Restart() {
    BuildLevel();
}

void Session::SkipLevel() {
    // Raised before the progress moves, so listeners still read the skipped level. OnLevelEnded is
    // not raised on this path.
    OnLevelSkip.Raise();
    Save::Progress().IncreaseLevel();
    BuildLevel();
}

void Session::OnLevelEndedHandler(EnumLevelResult result) {
    if (result == EnumLevelResult::WIN) {
        Save::Progress().IncreaseLevel();
    }
    OnLevelEnded.Raise(result);
}

void Session::AddEarnedCoins(int amount) {
    // Widened before adding: 2147483647 + 1 is computed as 2147483648 and then held at 2147483647
    // instead of overflowing.
    _earnedCoinsAmount = Saturated(int64_t{_earnedCoinsAmount} + amount);
}

engine::Transform* Session::LevelTransform() const {
    game::Level* level = _level.get();
    return level != nullptr ? &level->transform() : nullptr;
}

engine::Transform* Session::PlayerTransform() const {
    game::Level* level = _level.get();
    return level != nullptr ? level->GetPlayerTransform() : nullptr;
}

void Session::MultiplyEarnedCoins(int multiplier) {
    _earnedCoinsAmount = Saturated(int64_t{_earnedCoinsAmount} * multiplier);
}

void Session::SaveEarnedCoins() {
    // The guard also protects the cast: -1 would turn into 4294967295 coins.
    if (_earnedCoinsAmount > 0) {
        Save::Inventory().AddConsumableItem(EnumConsumable::COIN,
                                            static_cast<uint32_t>(_earnedCoinsAmount));
    }
    _earnedCoinsAmount = 0;
}

float Session::PlayerProgress() const {
    const game::Level* level = _level.get();
    return level != nullptr ? level->PlayerProgress() : 0.0F;
}

float Session::BotProgress() const {
    const game::Level* level = _level.get();
    return level != nullptr ? level->BotProgress() : 0.0F;
}

int Session::CompletedLevels() const {
    return Save::Progress().Level();
}

Configs* Session::GameConfigs() {
    G* root = G::Instance();
    return root != nullptr ? root->ConfigsOrNull() : nullptr;
}

const BuffSettings* Session::GameBuffs() const {
    return GameSettings::IsLoaded() ? &GameSettings::Buffs() : nullptr;
}

LevelReward* Session::LevelRewardState() {
    return &Save::Progress().LevelReward();
}

TimeRewards* Session::GameTimeRewards() {
    G* root = G::Instance();
    return root != nullptr ? &root->TimeRewards() : nullptr;
}

}  // namespace game
