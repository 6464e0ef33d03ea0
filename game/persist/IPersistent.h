#pragma once

#include <string>
#include <utility>

#include "game/autogen/DataRecords.h"

namespace game {

// A holder of live state that is saved: the game data hands it the loaded state once and asks it
// for its state at every save. Load receives the record the game data keeps, so a holder may
// keep working on a part of it.
//
// The save file has no checksum, so damage can decode into a state that is merely wrong. A
// holder checks every value it takes: one outside its domain is dropped or reset and reported
// with RefuseValue, never acted on. Load raises only when the holder cannot take the state at
// all; the game then starts a new state.
class IPersistent {
public:
    virtual ~IPersistent() = default;

    // Takes the holder's state out of data.
    virtual void Load(DataGame& data) = 0;
    // Writes the holder's state into data (a fresh record, reset before the first holder).
    virtual void Save(DataGame& data) = 0;

    // How many loaded values were refused since the last call. Any at all, and the game data
    // keeps the save file as it was beside the save before it writes over it.
    int TakeRefusedValues() { return std::exchange(_refusedValues, 0); }

protected:
    IPersistent() = default;
    IPersistent(const IPersistent&) = default;
    IPersistent& operator=(const IPersistent&) = default;

    // Logs one line naming a loaded value and what became of it ("inventory.purchased[2].amount
    // = 4294967295 (more than 2147483647); reset to 0") and counts it.
    void RefuseValue(const std::string& what);

private:
    int _refusedValues = 0;
};

// The log line of a refused saved value: "Saved value not taken: " + what.
void LogRefusedSaveValue(const std::string& what);

}  // namespace game
