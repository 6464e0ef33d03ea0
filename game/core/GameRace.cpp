/*
 * Races one level by stepping a world in fixed frames, and reports the winner and the time each
 * racer needs to the finish. The level's template is built, its components get a first frame, and
 * an autopilot and a finish timer are attached before the level plays. The level itself names the
 * winner through OnEnded, while the timer measures both racers, since the level ignores the second
 * one. The built instance is destroyed whether the race returns or throws. LevelIds finds the
 * levels that can be raced from the template file names.
 */
#include "game/core/GameRace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenServer.h"
#include "game/core/FinishTrigger.h"
#include "game/core/GameWorld.h"
#include "game/core/Level.h"
#include "game/core/LevelInstance.h"
#include "game/race/Character.h"
#include "game/race/CharacterMovement.h"
#include "game/race/RaceAutopilot.h"

namespace game {

namespace {

// Bounds the alignment loop in Race: clocks that do not meet cost at most eight frames, and the
// race then starts anyway.
constexpr int kMaxAlignFrames = 8;

// The clocks count whole ticks, so the frame clock meets the physics clock exactly.
bool PhysicsInStep(const engine::World& world) {
    const engine::Time& t = world.time();
    return t.ticks == t.fixedTicks;
}

// Beside the level's finish trigger: the time each racer first reaches it, from the start of
// the race, up to the race's bound.
class FinishTimer final : public engine::Component {
public:
    // Until this runs _level is null and OnTriggerEnter ignores contacts, so nothing is timed
    // before the race starts.
    void Begin(Level& level, float limit) {
        _level = &level;
        _limit = limit;
        _start = time().time;
    }
    // The difference is taken in double and narrowed afterwards, so a world that has already run
    // for hours still gives exact race times.
    float Elapsed() const { return static_cast<float>(time().time - _start); }
    bool BothTimed() const { return _playerTime && _botTime; }

    void OnTriggerEnter(engine::Collider& other) override {
        const Character* racer = other.gameObject().GetComponent<Character>();
        if (racer == nullptr || _level == nullptr || Elapsed() > _limit) {
            return;
        }
        // Racers are told apart by identity with the level's own Player and Bot; another Character
        // that enters is not timed.
        std::optional<float>* slot = racer == _level->Player.get() ? &_playerTime
                                     : racer == _level->Bot.get()  ? &_botTime
                                                                   : nullptr;
        // Only the first contact counts: a racer that enters again keeps its earlier time.
        if (slot != nullptr && !slot->has_value()) {
            *slot = Elapsed();
        }
    }

    std::optional<float> _playerTime;
    std::optional<float> _botTime;

private:
    Level* _level = nullptr;
    float _limit = 0.0F;
    double _start = 0.0;
};

// Twice the time of a runner that never slows down over the start-to-finish distance, and a
// little more.
float TimeBound(const Level& level) {
    const CharacterMovement* movement = level.Player->Movement();
    const float speed = movement != nullptr ? movement->speedSetting() : 0.0F;
    // The speed is a divisor below: zero would give no finite bound, and a negative speed would
    // shorten it.
    if (speed <= 0.0F) {
        throw std::logic_error("the player's racer of " + level.gameObject().name() +
                               " cannot move");
    }
    // For a distance of 100 at speed 5 this is ceil(2 * 100 / 5 + 10) = 50 seconds.
    return std::ceil(2.0F * level.MaxDistance() / speed + 10.0F);
}

void LetRun(Character* racer) {
    if (racer != nullptr) {
        if (CharacterMovement* movement = racer->Movement()) {
            movement->StartMoving();
        }
    }
}

// Steps the world until the race is decided or timed out. The order matters: Level::Init finds the
// finish and measures the distance, which the timer and its bound need, and the OnEnded
// subscription stands before Play so that the result cannot be missed.
RaceReport Race(engine::World& world, Level& level, const RaceDriver& driver,
                const std::function<void(int64_t frame)>& onFrame) {
    RaceReport report;
    world.Step(kHeadlessFrame);  // the level's components start
    // Start on a frame where the physics clock meets the frame clock, so that a level races
    // the same way whatever ran in the world before.
    for (int i = 0; i < kMaxAlignFrames && !PhysicsInStep(world); ++i) {
        world.Step(kHeadlessFrame);
    }
    // Player is checked here because Level::Init, which throws when it is missing, has not run
    // yet.
    if (driver.switches && level.Player) {
        level.Player->gameObject().AddComponent<RaceAutopilot>().SetReactionDelay(
            driver.reactionDelay);
    }
    level.Init();
    // Finish() can be dereferenced here, as Init throws when the level has no FinishTrigger. The
    // timer sits on the finish's own object to hear its trigger contacts.
    auto& timer = level.Finish()->gameObject().AddComponent<FinishTimer>();
    report.timeLimit = TimeBound(level);
    timer.Begin(level, report.timeLimit);
    // Raised from Level::EndLevel while the loop below steps the world, so the captured report and
    // level are alive. Setting the racers off again cannot end the level twice: FinishLevel
    // returns at once after its first call.
    level.OnEnded.Subscribe(level, [&report, &level](EnumLevelResult result) {
        report.winner =
            result == EnumLevelResult::WIN ? RaceReport::Winner::Player : RaceReport::Winner::Bot;
        // The level stops both racers at its end; the race still times the second one.
        LetRun(level.Player.get());
        LetRun(level.Bot.get());
    });
    level.Play();
    // Taken after the start and alignment frames, so those count neither in report.frames nor in
    // the numbers onFrame hears.
    const int64_t firstFrame = world.frameCount();
    const auto decided = [&report, &driver] {
        return driver.untilResult && report.winner != RaceReport::Winner::None;
    };
    // The limit is tested before a step, so the last step may pass it: with a limit of 50, a frame
    // begun at 49.99 can end beyond 50, and the timer drops a contact made then. With untilResult
    // the loop ends after the frame that set the winner.
    while (!timer.BothTimed() && !decided() && timer.Elapsed() < report.timeLimit) {
        if (onFrame) {
            onFrame(world.frameCount() - firstFrame);
        }
        world.Step(kHeadlessFrame);
    }
    // A racer that did not reach the finish in time leaves its optional empty.
    report.playerTime = timer._playerTime;
    report.botTime = timer._botTime;
    report.simulatedSeconds = timer.Elapsed();
    report.frames = world.frameCount() - firstFrame;
    return report;
}

}  // namespace

RaceReport RunHeadlessRace(engine::World& world, uint32_t levelId, bool playerSwitches,
                           const std::function<void(int64_t frame)>& onFrame) {
    // The other fields keep their defaults: switches without delay, and a race that goes on until
    // both racers are timed or time runs out.
    RaceDriver driver;
    driver.switches = playerSwitches;
    return RunHeadlessRace(world, levelId, driver, onFrame);
}

RaceReport RunHeadlessRace(engine::World& world, uint32_t levelId, const RaceDriver& driver,
                           const std::function<void(int64_t frame)>& onFrame) {
    auto* resources = world.GetServer<engine::Resources>();
    // Checked before anything is built, so a refusal leaves the world as it was.
    if (resources == nullptr || world.GetServer<engine::PhysicsServer>() == nullptr ||
        world.GetServer<engine::TweenServer>() == nullptr) {
        throw std::logic_error("a headless race needs the resources, physics and tween servers");
    }
    const std::string path = "Levels/Level" + std::to_string(levelId);
    const engine::Template* tpl = resources->FindTemplate(path);
    if (tpl == nullptr) {
        throw std::invalid_argument("no level template " + path);
    }
    engine::GameObject& instance = BuildLevelInstance(world, *tpl);
    instance.SetName("Level " + std::to_string(levelId));
    RaceReport report;
    try {
        auto* level = instance.GetComponent<Level>();
        if (level == nullptr) {
            throw std::logic_error(path + " has no Level on its root");
        }
        report = Race(world, *level, driver, onFrame);
    } catch (...) {
        // The half-raced level must not stay behind in the caller's world, so it goes before the
        // error travels on.
        world.DestroyImmediate(instance);
        throw;
    }
    // The report holds plain values, so it outlives the level and the timer destroyed here.
    world.DestroyImmediate(instance);
    report.levelId = levelId;
    return report;
}

RaceReport RunHeadlessRace(const std::filesystem::path& resourcesRoot, uint32_t levelId,
                           bool playerSwitches) {
    // The defaults give a headless world that writes nothing to disk; only the resource folder has
    // to be set.
    GameWorldOptions options;
    options.resourcesDir = resourcesRoot;
    GameWorld game(std::move(options));
    return RunHeadlessRace(game.world(), levelId, playerSwitches);
}

std::vector<uint32_t> LevelIds(const engine::Resources& resources) {
    std::vector<uint32_t> ids;
    std::error_code ec;
    // With the error code, a "Levels" folder that cannot be opened yields an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(resources.root() / "Levels", ec)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || !stem.starts_with("Level")) {
            continue;
        }
        const std::string digits = stem.substr(5);
        uint32_t id = 0;
        const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
        // The number must print back to the same digits, so that RunHeadlessRace rebuilds the very
        // same name from the id. "Level12" gives 12; "Level07" reads as 7 but prints "7" and is
        // skipped, as are "Level3b", a bare "Level" and numbers too big for 32 bits.
        if (err == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
            std::to_string(id) == digits) {
            ids.push_back(id);
        }
    }
    // Directory iteration has no defined order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace game
