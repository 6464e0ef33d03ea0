#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/core/EnumLevelResult.h"
#include "game/race/CharacterAction.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class G;
class ItemRewardWindow;
class RaceAutopilot;
class Window;

struct AutoplayOptions {
    int levels = 1;
    // The share of switches made on time and right; the rest come late or wrong.
    float skill = 1.0F;
};

struct AutoplaySummary {
    int levels = 0;
    int wins = 0;
    int losses = 0;
    int restarts = 0;
    int skips = 0;
    int multiplied = 0;
    int errors = 0;
    int64_t coins = 0;
    double simulatedSeconds = 0;       // racing
    double totalSimulatedSeconds = 0;  // the game's whole clock: racing, screens, start-up
    double wallSeconds = 0;
};

// Plays the game through its screens as a player would: presses play on the main screen,
// presses the switch screen's buttons when the race autopilot (RaceAutopilot, advising only)
// says the track ahead wants another action, takes or leaves the rewards of the result
// screens, and after the levels asked for asks the game to quit. It reads nothing a player
// could not see but the level's progress, the result and the wallet (for its report). With a
// skill below 1 a share of the switches comes late or is the wrong one, decided by its own
// generator seeded from the world's seed, so a run replays exactly.
//
// One line per level goes to out: its number, the level id, the result and how the result
// screen was answered, the race's simulated time and the wall time the level took, how far
// the other racer got (both stop when the first is through), the coins banked.
// At the end one summary line. Anything that goes wrong is an "error:" line.
class Autoplayer : public engine::Component {
public:
    // A persistent object "Autoplayer" in world that plays with these options.
    static Autoplayer& Start(engine::World& world, AutoplayOptions options, std::ostream& out);

    bool Done() const { return _done; }
    const AutoplaySummary& Summary() const { return _summary; }
    std::string SummaryLine() const;

    void OnUpdate() override;

private:
    // The game root, or none before the game scene has it.
    const G* Root();
    enum class Screen { None, Advertisement, Main, Race, Win, Lose };

    void Configure(AutoplayOptions options, std::ostream& out);
    bool GameReady();
    Screen CurrentScreen() const;
    void Act(Screen screen);
    void OnMain();
    void OnRace();
    void OnWin();
    void AnswerItemReward(const ItemRewardWindow& item);
    void OnLose();
    void OnLevelEnded(EnumLevelResult result);
    void PressSwitch(CharacterAction action);
    bool Click(const Window& window, const engine::GameObject& target);
    bool RewardReady(const Window& window, const engine::Component* rewardButton) const;
    void ReportLevel();
    void Finish();
    void Error(const std::string& what);
    double Now() const;
    double WallNow() const;

    AutoplayOptions _options;
    std::ostream* _out = nullptr;
    engine::Random _random;
    AutoplaySummary _summary;
    bool _ready = false;
    bool _done = false;
    std::chrono::steady_clock::time_point _wallStart;

    Screen _screen = Screen::None;
    double _screenSince = 0;  // unscaled seconds
    bool _acted = false;
    std::optional<bool> _takeReward;

    // The level being played.
    bool _playing = false;
    uint32_t _levelId = 0;
    double _raceStart = 0;
    double _raceTime = 0;
    float _otherProgress = 0;  // the racer that did not finish
    double _wallAtPlay = 0;
    int64_t _coinsAtPlay = 0;
    std::optional<EnumLevelResult> _result;
    std::string _answer;
    uint32_t _lostInARow = 0;
    uint64_t _endToken = 0;

    // Switching.
    engine::Ref<RaceAutopilot> _advisor;
    engine::Ref<G> _root;  // found once: searching the scenes every frame costs more than a race
    std::optional<CharacterAction> _wanted;
    double _pressAt = 0;
    double _pauseUntil = 0;
};

}  // namespace game
