/*
 * Keeps one pointer to the level flow in each world's local storage, so worlds do not share a
 * session. The pointer does not own the flow, so a session must uninstall itself before it goes
 * away.
 */
#include "game/ui/windows/LevelFlow.h"

#include "engine/core/World.h"
#include "game/base/NullReferenceError.h"

namespace game {
namespace {

struct InstalledFlow {
    ILevelFlow* flow = nullptr;
};

InstalledFlow* SlotOrNull() {
    // With no current world there is no slot, so Uninstall does nothing and CurrentOrNull gives
    // null.
    engine::World* world = engine::World::CurrentOrNull();
    return world != nullptr ? &world->Local<InstalledFlow>() : nullptr;
}

}  // namespace

void LevelFlow::Install(ILevelFlow& flow) {
    engine::World::Current().Local<InstalledFlow>().flow = &flow;
}

void LevelFlow::Uninstall(const ILevelFlow& flow) {
    if (InstalledFlow* slot = SlotOrNull(); slot != nullptr && slot->flow == &flow)
        slot->flow = nullptr;
}

ILevelFlow& LevelFlow::Current() {
    ILevelFlow* flow = CurrentOrNull();
    if (flow == nullptr)
        throw NullReferenceError("There is no session to run the level");
    return *flow;
}

ILevelFlow* LevelFlow::CurrentOrNull() {
    InstalledFlow* slot = SlotOrNull();
    return slot != nullptr ? slot->flow : nullptr;
}

}  // namespace game
