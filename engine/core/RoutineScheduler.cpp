/*
 * Runs routines from start to end on behalf of their owners. Start takes a slot, links the task
 * into the global and owner lists and runs it to its first wait; ResumeReady then polls the waits
 * in start order and resumes those that are due. All endings go through Finish, which frees the
 * frames, unlinks the task and recycles its slot under a new id. Since user code can start or stop
 * routines at almost any point, a running task is only flagged as stopped, and the pass keeps its
 * next task in a member that Unlink can correct.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr uint64_t kSlotBits = 32;
constexpr uint64_t kSlotMask = (uint64_t{1} << kSlotBits) - 1;

// Slot 3 in generation 1 gives 0x100000003; once reused it becomes 0x200000003, so old handles
// stop matching.
uint64_t IdOf(uint32_t slot, uint64_t generation) {
    return (generation << kSlotBits) | slot;
}

uint64_t NextGeneration(uint64_t id) {
    const uint64_t generation = (id >> kSlotBits) + 1;
    return generation > kSlotMask ? 1 : generation;  // never 0: a handle of 0 names nothing
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineTask* RoutineScheduler::Find(RoutineHandle handle) const {
    const uint64_t slot = handle.id & kSlotMask;
    if (slot >= _slots.size()) {
        return nullptr;
    }
    RoutineTask* task = _slots[slot].get();
    // A free slot already carries the id of its next use, so the owner test is needed to reject
    // it.
    return task->id == handle.id && task->owner != nullptr ? task : nullptr;
}

RoutineTask& RoutineScheduler::Acquire() {
    if (!_freeSlots.empty()) {
        const uint32_t slot = _freeSlots.back();
        _freeSlots.pop_back();
        return *_slots[slot];
    }
    const auto slot = static_cast<uint32_t>(_slots.size());
    _slots.push_back(std::make_unique<RoutineTask>());
    // Room for every slot to come back, so ending a routine never allocates.
    _freeSlots.reserve(_slots.capacity());
    RoutineTask& task = *_slots.back();
    task.id = IdOf(slot, 1);
    return task;
}

// Appends to the global list, which keeps it in serial order, but pushes onto the front of the
// owner's list, where order does not matter.
void RoutineScheduler::Link(RoutineTask& task) {
    task.previous = _last;
    task.next = nullptr;
    (_last != nullptr ? _last->next : _first) = &task;
    _last = &task;
    RoutineTask*& head = *task.ownerList;
    task.ownerPrevious = nullptr;
    task.ownerNext = head;
    if (head != nullptr) {
        head->ownerPrevious = &task;
    }
    head = &task;
    ++_count;
}

void RoutineScheduler::Unlink(RoutineTask& task) {
    // The pass in ResumeReady is about to visit this task, so move it on before the links are
    // cleared.
    if (_passNext == &task) {
        _passNext = task.next;
    }
    (task.previous != nullptr ? task.previous->next : _first) = task.next;
    (task.next != nullptr ? task.next->previous : _last) = task.previous;
    (task.ownerPrevious != nullptr ? task.ownerPrevious->ownerNext : *task.ownerList) =
        task.ownerNext;
    if (task.ownerNext != nullptr) {
        task.ownerNext->ownerPrevious = task.ownerPrevious;
    }
    task.previous = task.next = task.ownerPrevious = task.ownerNext = nullptr;
    task.ownerList = nullptr;
    --_count;
}

RoutineHandle RoutineScheduler::Start(Component& owner, RoutineTask*& ownerList, Routine routine) {
    RoutineTask& task = Acquire();
    task.world = &_world;
    task.owner = &owner;
    // The address of the owner's list head is kept, so the head must stay in place while the
    // routine is linked.
    task.ownerList = &ownerList;
    task.serial = ++_serial;
    task.root = routine.Release();
    // Must precede the first resume, since the routine's waits and nested calls reach the task
    // through its promise.
    task.root.promise().task = &task;
    task.current = task.root;
    Link(task);
    // Taken before resuming: a routine that ends at once has its slot's id advanced, and the
    // caller must get the old id, which then finds nothing.
    const RoutineHandle handle{task.id};
    Resume(task);
    return handle;
}

void RoutineScheduler::Finish(RoutineTask& task) {
    // Freeing the frames runs the routine's destructors, which may stop routines themselves:
    // marked running, this one is only flagged meanwhile.
    task.stopped = true;
    task.running = true;
    if (task.root) {
        // Awaiters of nested routines live inside the frames that await them, so destroying the
        // root frees the whole chain.
        task.root.destroy();
        task.root = nullptr;
    }
    Unlink(task);
    const auto slot = static_cast<uint32_t>(task.id & kSlotMask);
    // Done before the slot is offered for reuse, so handles to the ended routine go stale.
    task.id = IdOf(slot, NextGeneration(task.id));
    task.owner = nullptr;
    task.current = nullptr;
    task.wait = WaitState{};
    task.running = false;
    task.stopped = false;
    _freeSlots.push_back(slot);
}

void RoutineScheduler::Resume(RoutineTask& task) {
    task.running = true;
    // Cleared before resuming, because the routine writes its next wait while it runs; clearing
    // afterwards would erase it.
    task.wait = WaitState{};
    task.current.resume();
    task.running = false;
    if (task.root.done()) {
        // Exceptions from nested routines arrive here only if they also escaped the root. The
        // local copy keeps the exception alive independently of the promise.
        if (auto e = task.root.promise().exception) {
            try {
                std::rethrow_exception(e);
            } catch (...) {
                ReportCallbackException("routine", task.owner);
            }
        }
        task.stopped = true;
    }
    // Covers both a normal end and a stop that was only flagged while the routine ran.
    if (task.stopped) {
        Finish(task);
    }
}

bool RoutineScheduler::ReadyToResume(const RoutineTask& task) const {
    const Time& time = _world.time();
    const WaitState& w = task.wait;
    // A wait begun in frame 10 fails here for the rest of frame 10 and can first succeed in frame
    // 11.
    if (time.frameCount <= w.afterFrame) {
        return false;
    }
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::ScaledTime:
            return time.ticks >= w.untilTicks;
        case WaitKind::RealTime:
            return time.unscaledTicks >= w.untilTicks;
        case WaitKind::Condition:
            // An empty condition counts as met, as calling an empty std::function would throw.
            return !w.condition || w.condition();
    }
    return true;
}

void RoutineScheduler::ResumeReady() {
    // Routines started during the pass get higher serials at the end of the list, so the loop ends
    // before them; Start has already run them once.
    const uint64_t lastSerial = _serial;
    for (RoutineTask* task = _first; task != nullptr && task->serial <= lastSerial;
         task = _passNext) {
        // Saved before any user code runs, because this task may be finished and unlinked before
        // the loop advances.
        _passNext = task->next;
        bool ready = false;
        // A condition is user code too: marked running, a stop from inside it (of this routine
        // or of its owner) only flags the task instead of freeing it under our feet.
        task->running = true;
        try {
            ready = ReadyToResume(*task);
        } catch (...) {
            ReportCallbackException("routine condition", task->owner);
            // A condition that throws ends its routine, so it is not polled and logged again each
            // frame.
            task->stopped = true;
        }
        task->running = false;
        if (task->stopped) {
            Finish(*task);
        } else if (ready) {
            Resume(*task);
        }
    }
    _passNext = nullptr;
}

void RoutineScheduler::Stop(RoutineTask& task) {
    task.stopped = true;
    if (!task.running) {
        Finish(task);
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (RoutineTask* task = Find(handle)) {
        Stop(*task);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const RoutineTask* task = Find(handle);
    // A routine flagged while running still holds its slot but already reads as stopped.
    return task != nullptr && !task->stopped;
}

void RoutineScheduler::StopAll(RoutineTask*& ownerList) {
    // A routine that is running stays listed, flagged, until it returns; any other goes at once.
    for (;;) {
        // Searches again from the head after each stop, because destructors run by Finish can
        // change the list. Flagged tasks are skipped, or the loop would never end.
        RoutineTask* task = ownerList;
        while (task != nullptr && task->stopped) {
            task = task->ownerNext;
        }
        if (task == nullptr) {
            return;
        }
        Stop(*task);
    }
}

// Finish ignores the running flag, so no routine may be executing when this is called. It unlinks
// the first task each round, which drains the list.
void RoutineScheduler::Clear() {
    while (_first != nullptr) {
        Finish(*_first);
    }
}

}  // namespace engine
