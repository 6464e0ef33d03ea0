/*
 * Implements the suspension points of routines: a timed or conditional wait is recorded in the
 * task for the scheduler to poll, while awaiting another routine transfers control straight into
 * it. The task's current handle moves to the child when it starts and back to the parent when it
 * ends, so a resume enters the innermost frame.
 */
#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.task->current = p.continuation;
        return p.continuation;
    }
    // A top-level routine has no parent, so control returns to whoever resumed it; the frame stays
    // suspended, leaving its exception readable.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& p = child.promise();
    // Set before the child runs, because the child's own waits are written through it.
    p.task = parent.promise().task;
    p.continuation = parent;
    p.task->current = child;
    return child;
}

void Routine::NestedAwaiter::await_resume() {
    // Rethrown inside the parent, which may catch it or let it travel up another level.
    if (child && child.promise().exception) {
        std::rethrow_exception(child.promise().exception);
    }
}

// The awaiter owns the child's frame, and lives in the parent's frame while suspended, so
// destroying a waiting parent frees its child too.
Routine::NestedAwaiter::~NestedAwaiter() {
    if (child) {
        child.destroy();
    }
}

namespace {
const Time& TimeOf(const RoutineTask* task) {
    return task->world->time();
}
}  // namespace

// Each wait is written straight into the task, so the awaiter carries nothing to destroy.
Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    task->wait = WaitState{WaitKind::Frame, TimeOf(task).frameCount, 0, {}};
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Seconds s) {
    const Time& t = TimeOf(task);
    // The deadline is absolute, and the recorded frame makes even a zero-second wait last until a
    // later frame.
    task->wait =
        WaitState{WaitKind::ScaledTime, t.frameCount, t.ticks + Time::ToTicks(s.seconds), {}};
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(RealSeconds s) {
    const Time& t = TimeOf(task);
    task->wait =
        WaitState{WaitKind::RealTime, t.frameCount, t.unscaledTicks + Time::ToTicks(s.seconds), {}};
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const Until& u) {
    task->wait = WaitState{WaitKind::Condition, TimeOf(task).frameCount, 0, u.condition};
    return {};
}

Routine::WorldAwaiter Routine::promise_type::await_transform(ThisWorld) const noexcept {
    return WorldAwaiter{task->world};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

}  // namespace engine
