#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/persist/SaveFileOps.h"

namespace game {

// Copies of save files the game could not take as they were, kept beside the save so that no
// state a player had is overwritten unread. A copy is named after the save file, why it was kept
// and when (UTC):
//
//     <save file>.<why>-<YYYYMMDD>T<HHMMSS>Z          e.g. game.dat.refused-20261224T025213Z
//     <save file>.<why>-<YYYYMMDD>T<HHMMSS>Z-<n>      n = 2, 3, ... when that name is taken
//
// and only the kMaxKept newest copies of a save file are kept.
class KeptSaves {
public:
    static constexpr size_t kMaxKept = 5;

    // Why a copy was kept: the word in its name.
    static constexpr std::string_view kDamaged = "damaged";    // the store could not read it
    static constexpr std::string_view kUnread = "unread";      // there was no password to read it
    static constexpr std::string_view kRefused = "refused";    // a holder refused what it held
    static constexpr std::string_view kRepaired = "repaired";  // values in it were dropped or reset

    using Clock = std::chrono::system_clock;

    // The name of the n-th copy (n from 1) kept for that reason at that time.
    static std::string NameFor(const std::string& file, std::string_view why,
                               Clock::time_point when, int n = 1);
    // Copies file beside itself, byte for byte and flushed to the device, then removes the
    // oldest copies beyond kMaxKept. The copy's path; raises StorageError when no whole copy
    // could be made (no partial copy stays, and the file itself is never touched).
    static std::string Keep(SaveFileOps& files, const std::string& file, std::string_view why,
                            Clock::time_point when);
    // The kept copies of file, oldest first.
    static std::vector<std::string> List(const std::string& file);
};

}  // namespace game
