/*
 * Logs each loaded value a holder turned down and counts it until TakeRefusedValues collects the
 * total.
 */
#include "game/persist/IPersistent.h"

#include "game/util/Log.h"

namespace game {

void IPersistent::RefuseValue(const std::string& what) {
    LogRefusedSaveValue(what);
    ++_refusedValues;
}

void LogRefusedSaveValue(const std::string& what) {
    Log::Error("Saved value not taken: " + what);
}

}  // namespace game
