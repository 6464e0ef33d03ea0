#pragma once

#include "game/autogen/DataRecords.h"

namespace game {

// A holder of live state that is saved: the game data hands it the loaded state once and asks it
// for its state at every save. Load receives the record the game data keeps, so a holder may
// keep working on a part of it.
class IPersistent {
public:
    virtual ~IPersistent() = default;

    // Takes the holder's state out of data.
    virtual void Load(DataGame& data) = 0;
    // Writes the holder's state into data (a fresh record, reset before the first holder).
    virtual void Save(DataGame& data) = 0;

protected:
    IPersistent() = default;
    IPersistent(const IPersistent&) = default;
    IPersistent& operator=(const IPersistent&) = default;
};

}  // namespace game
