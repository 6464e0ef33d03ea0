#pragma once

#include "game/economy/ITimeReward.h"

namespace game {

// A reward switched off: never available, never pays, saves and loads nothing.
class NullTimeReward final : public ITimeReward {
public:
    bool IsAvailable() const override { return false; }
    bool TryGetReward(const ConfRewardItem*& reward) override {
        reward = nullptr;
        return false;
    }
    void Load(DataGame& /*data*/) override {}
    void Save(DataGame& /*data*/) override {}
};

}  // namespace game
