#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// The outcome of one headless race (game/core/GameRace.h runs one).
struct RaceReport {
    enum class Winner { None, Player, Bot };

    uint32_t levelId = 0;
    std::optional<float> playerTime;  // seconds to the finish; none: not through in time
    std::optional<float> botTime;
    Winner winner = Winner::None;
    float timeLimit = 0.0F;
    float simulatedSeconds = 0.0F;
    int64_t frames = 0;
};

// The fixed frame time of a headless race.
inline constexpr float kHeadlessFrame = 1.0F / 60.0F;

// One line: "level 3: player 41.2 s, bot 43.0 s, winner player"; a racer that did not finish
// reads "player dnf", a race without a finisher "winner none".
std::string FormatRaceReport(const RaceReport& report);

}  // namespace game
