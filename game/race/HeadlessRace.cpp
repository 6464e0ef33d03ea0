/*
 * Turns a race report's level, times and winner into one line of text, leaving out its time limit,
 * simulated seconds and frame count.
 */
#include "game/race/HeadlessRace.h"

#include <cstdio>

namespace game {

namespace {

std::string FormatTime(const std::optional<float>& seconds) {
    if (!seconds) {
        return "dnf";
    }
    char buffer[32];
    // With one decimal, close times can read alike though there is a winner: 41.21 and 41.24 both
    // give "41.2 s".
    std::snprintf(buffer, sizeof buffer, "%.1f s", static_cast<double>(*seconds));
    return buffer;
}

const char* WinnerName(RaceReport::Winner winner) {
    switch (winner) {
        case RaceReport::Winner::Player:
            return "player";
        case RaceReport::Winner::Bot:
            return "bot";
        // Leaves the switch for the shared return, which also serves a value outside the enum.
        case RaceReport::Winner::None:
            break;
    }
    return "none";
}

}  // namespace

std::string FormatRaceReport(const RaceReport& report) {
    return "level " + std::to_string(report.levelId) + ": player " + FormatTime(report.playerTime) +
           ", bot " + FormatTime(report.botTime) + ", winner " + WinnerName(report.winner);
}

}  // namespace game
