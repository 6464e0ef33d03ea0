#include "game/race/HeadlessRace.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenServer.h"
#include "game/race/Character.h"
#include "game/race/RaceAutopilot.h"
#include "game/race/RaceDriver.h"

namespace game {

namespace {

std::string FormatTime(const std::optional<float>& seconds) {
    if (!seconds) {
        return "dnf";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f s", static_cast<double>(*seconds));
    return buffer;
}

const char* WinnerName(RaceReport::Winner winner) {
    switch (winner) {
        case RaceReport::Winner::Player:
            return "player";
        case RaceReport::Winner::Bot:
            return "bot";
        case RaceReport::Winner::None:
            break;
    }
    return "none";
}

RaceReport::Winner ToReport(RaceDriver::Winner winner) {
    switch (winner) {
        case RaceDriver::Winner::Player:
            return RaceReport::Winner::Player;
        case RaceDriver::Winner::Bot:
            return RaceReport::Winner::Bot;
        case RaceDriver::Winner::None:
            break;
    }
    return RaceReport::Winner::None;
}

// Frames past the time bound before the race is given up for broken: the driver ends it at
// the bound, so this only guards against a level whose driver never starts.
constexpr float kGrace = 1.0F;
constexpr int kMaxAlignFrames = 8;

// The clocks count whole ticks, so the frame clock meets the physics clock exactly.
bool PhysicsInStep(const engine::World& world) {
    const engine::Time& t = world.time();
    return t.ticks == t.fixedTicks;
}

}  // namespace

RaceReport RunHeadlessRace(engine::World& world, uint32_t levelId, bool playerSwitches,
                           const std::function<void(int64_t frame)>& onFrame) {
    auto* resources = world.GetServer<engine::Resources>();
    if (resources == nullptr || world.GetServer<engine::PhysicsServer>() == nullptr ||
        world.GetServer<engine::TweenServer>() == nullptr) {
        throw std::logic_error("a headless race needs the resources, physics and tween servers");
    }
    const std::string path = "Levels/Level" + std::to_string(levelId);
    const engine::Template* tpl = resources->FindTemplate(path);
    if (tpl == nullptr) {
        throw std::invalid_argument("no level template " + path);
    }
    engine::GameObject& level = resources->Instantiate(world, *tpl);
    level.SetName("Level " + std::to_string(levelId));
    RaceReport report;
    report.levelId = levelId;
    try {
        auto* driver = level.GetComponent<RaceDriver>();
        if (driver == nullptr) {
            throw std::logic_error(path + " has no RaceDriver on its root");
        }
        world.Step(kHeadlessFrame);  // the level's components start
        // Start on a frame where the physics clock meets the frame clock, so that a level
        // races the same way whatever ran in the world before.
        for (int i = 0; i < kMaxAlignFrames && !PhysicsInStep(world); ++i) {
            world.Step(kHeadlessFrame);
        }
        if (playerSwitches && driver->Player) {
            driver->Player->gameObject().AddComponent<RaceAutopilot>();
        }
        driver->StartRace();
        report.timeLimit = driver->timeLimit();
        const int64_t firstFrame = world.frameCount();
        const auto maxFrames =
            static_cast<int64_t>((driver->timeLimit() + kGrace) / kHeadlessFrame);
        while (!driver->IsOver() && world.frameCount() - firstFrame < maxFrames) {
            if (onFrame) {
                onFrame(world.frameCount() - firstFrame);
            }
            world.Step(kHeadlessFrame);
        }
        report.playerTime = driver->PlayerTime();
        report.botTime = driver->BotTime();
        report.winner = ToReport(driver->GetWinner());
        report.simulatedSeconds = driver->Elapsed();
        report.frames = world.frameCount() - firstFrame;
    } catch (...) {
        world.DestroyImmediate(level);
        throw;
    }
    world.DestroyImmediate(level);
    return report;
}

std::string FormatRaceReport(const RaceReport& report) {
    return "level " + std::to_string(report.levelId) + ": player " + FormatTime(report.playerTime) +
           ", bot " + FormatTime(report.botTime) + ", winner " + WinnerName(report.winner);
}

}  // namespace game
