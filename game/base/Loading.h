#pragma once

#include "engine/core/Routine.h"

namespace game {

// A step of start-up that runs across frames (the outside services' start-up, say).
class ILoading {
public:
    virtual ~ILoading() = default;
    virtual engine::Routine Load() = 0;
};

// The loading screen as start-up sees it: run a step, then move the bar; close at the end.
class ILoader {
public:
    virtual ~ILoader() = default;
    virtual engine::Routine Load(ILoading* target, float progress) = 0;
    virtual void Close() = 0;
};

}  // namespace game
