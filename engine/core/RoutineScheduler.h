#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class World;

// The routines of one world. Each routine sits in a slot that is reused once it ends; a handle
// names the slot and the slot's generation, so finding, stopping and checking a routine take
// constant time, and a stale handle never reaches the routine that reuses its slot. Live
// routines are linked in start order (the order they resume in) and, per owner, in a list
// whose head the owner keeps, so stopping an owner's routines visits only those.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : _world(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. ownerList is the owner's list head; it
    // must stay where it is while any of the owner's routines lives.
    RoutineHandle Start(Component& owner, RoutineTask*& ownerList, Routine routine);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void StopAll(RoutineTask*& ownerList);
    // The frame's routine stage: resumes, in start order, every routine whose wait is over.
    // Routines started during the stage have run their first part already and wait.
    void ResumeReady();
    // Frees every routine without resuming it, for tear-down.
    void Clear();
    size_t count() const { return _count; }

private:
    RoutineTask* Find(RoutineHandle handle) const;
    RoutineTask& Acquire();
    void Link(RoutineTask& task);
    void Unlink(RoutineTask& task);
    void Stop(RoutineTask& task);
    void Resume(RoutineTask& task);
    bool ReadyToResume(const RoutineTask& task) const;
    void Finish(RoutineTask& task);

    World& _world;
    std::vector<std::unique_ptr<RoutineTask>> _slots;
    std::vector<uint32_t> _freeSlots;
    RoutineTask* _first = nullptr;
    RoutineTask* _last = nullptr;
    RoutineTask* _passNext = nullptr;  // the next routine of the running stage, kept valid
    uint64_t _serial = 0;
    size_t _count = 0;
};

}  // namespace engine
