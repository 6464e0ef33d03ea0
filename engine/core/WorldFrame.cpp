// The frame loop: one Step runs the stages of a frame in their fixed order (see World::Step).
#include "engine/core/World.h"

namespace engine {

void World::Step(float realDelta) {
    const CallbackScope scope(*this);
    _clock.BeginFrame(realDelta);
    for (auto& server : _servers) {
        server->OnInput(*this);
    }
    RunFixedSteps();
    RunStarts();
    RunUpdates();
    _posted.RunPending();
    _routines.ResumeReady();
    for (auto& server : _servers) {
        server->OnUpdate(*this);
    }
    RunLateUpdates();
    for (auto& server : _servers) {
        server->OnLateUpdate(*this);
    }
    ProcessDestroys();
    ProcessSceneOperations();
    ProcessDestroys();
    for (auto& server : _servers) {
        server->OnRender(*this);
    }
}

void World::RunFixedSteps() {
    while (_clock.BeginFixedStep()) {
        RunFixedUpdates();
        for (auto& server : _servers) {
            server->OnFixedStep(*this);
        }
        _clock.EndFixedStep();
    }
}

}  // namespace engine
