// Routines of the world's components; the scheduling itself is RoutineScheduler's.
#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"

namespace engine {

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) {
        return {};
    }
    if (!owner._gameObject->activeInHierarchy()) {
        EngineLog::Warning("Routine not started: " + owner.name() + " is inactive");
        return {};
    }
    const RunningScope running(*this);  // the routine's first part runs now
    return _routines.Start(owner, owner._routines, std::move(routine));
}

void World::StopRoutine(RoutineHandle handle) {
    _routines.Stop(handle);
}

bool World::IsRunning(RoutineHandle handle) const {
    return _routines.IsRunning(handle);
}

void World::StopRoutinesOf(Component& owner) {
    _routines.StopAll(owner._routines);
}

size_t World::routineCount() const {
    return _routines.count();
}

}  // namespace engine
