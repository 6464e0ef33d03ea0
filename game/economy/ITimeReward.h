#pragma once

#include "game/autogen/ConfRecords.h"
#include "game/persist/IPersistent.h"

namespace game {

// A reward that depends on wall-clock time. Every one is also a holder of saved state.
class ITimeReward : public IPersistent {
public:
    virtual bool IsAvailable() const = 0;
    // reward is set to the item due, or to nullptr; true when an item is due.
    virtual bool TryGetReward(const ConfRewardItem*& reward) = 0;
};

}  // namespace game
