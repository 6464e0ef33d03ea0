#pragma once

#include "engine/core/World.h"

namespace game::sdk_detail {

// The state of a static facade: the current world's own, so that tests and nested worlds never
// share an adapter or a callback; while no world is current (start-up before the world, a tool
// without one), one state for the whole process, so that every call is still accepted.
template <class State>
State& FacadeState() {
    if (engine::World* world = engine::World::CurrentOrNull()) {
        return world->Local<State>();
    }
    static State processWide;
    return processWide;
}

}  // namespace game::sdk_detail
