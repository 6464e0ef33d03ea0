#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.task->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    task->wait = std::move(wait);
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& p = child.promise();
    p.task = parent.promise().task;
    p.continuation = parent;
    p.task->current = child;
    return child;
}

void Routine::NestedAwaiter::await_resume() {
    if (child && child.promise().exception) {
        std::rethrow_exception(child.promise().exception);
    }
}

Routine::NestedAwaiter::~NestedAwaiter() {
    if (child) {
        child.destroy();
    }
}

namespace {
const Time& TimeOf(const RoutineTask* task) { return task->world->time(); }
}  // namespace

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return WaitAwaiter{task, WaitState{WaitKind::Frame, TimeOf(task).frameCount, 0.0, {}}};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Seconds s) {
    const Time& t = TimeOf(task);
    return WaitAwaiter{task, WaitState{WaitKind::ScaledTime, t.frameCount, t.time + s.seconds, {}}};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(RealSeconds s) {
    const Time& t = TimeOf(task);
    return WaitAwaiter{
        task, WaitState{WaitKind::RealTime, t.frameCount, t.unscaledTime + s.seconds, {}}};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Until u) {
    return WaitAwaiter{task, WaitState{WaitKind::Condition, TimeOf(task).frameCount, 0.0,
                                       std::move(u.condition)}};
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
