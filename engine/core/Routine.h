#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;
class World;
struct RoutineTask;

// What a routine waits for. A routine is written as a C++20 coroutine returning Routine:
//   co_await NextFrame{};          resumes in the next frame's routine stage
//   co_await Seconds{t};           resumes once t seconds of scaled time have passed
//   co_await RealSeconds{t};       the same in unscaled time
//   co_await Until{[&] { ... }};   resumes in the first routine stage where the condition holds
//   co_await OtherRoutine();       runs the other routine nested and resumes when it ends
//   World& w = co_await ThisWorld{};  the world running the routine, at once (no wait)
struct NextFrame {};
struct ThisWorld {};
struct Seconds {
    float seconds;
};
struct RealSeconds {
    float seconds;
};
struct Until {
    // A real constructor, not aggregate initialisation: GCC 12 destroys the members of an
    // aggregate temporary in a co_await operand twice.
    template <class F>
    explicit Until(F&& f) : condition(std::forward<F>(f)) {}
    std::function<bool()> condition;
};

enum class WaitKind : uint8_t { None, Frame, ScaledTime, RealTime, Condition };

struct WaitState {
    WaitKind kind = WaitKind::None;
    int64_t afterFrame = 0;  // never resumes in the frame it started waiting
    int64_t untilTicks = 0;  // of Time::ticks or Time::unscaledTicks, by kind
    std::function<bool()> condition;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    // Trivially destructible on purpose: the wait itself is stored in the task by
    // await_transform, because GCC 12 may destroy awaiter temporaries twice.
    struct WaitAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept {}
        void await_resume() noexcept {}
    };

    struct WorldAwaiter {
        World* world;
        bool await_ready() const noexcept { return true; }
        void await_suspend(std::coroutine_handle<>) noexcept {}
        World& await_resume() const noexcept { return *world; }
    };

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
        ~NestedAwaiter();
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(Seconds s);
        WaitAwaiter await_transform(RealSeconds s);
        WaitAwaiter await_transform(const Until& u);
        WorldAwaiter await_transform(ThisWorld) const noexcept;
        NestedAwaiter await_transform(Routine&& nested) { return NestedAwaiter{nested.Release()}; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, nullptr); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

// Names one started routine; stopping a finished or unknown routine does nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// The scheduler's record of one started routine (top level plus whatever it awaits nested).
// It owns the coroutine frames: a routine still waiting when the world goes away is freed
// here, running its locals' destructors. Records are kept in slots and reused, so starting a
// routine allocates nothing but its coroutine frame.
struct RoutineTask {
    RoutineTask() = default;
    ~RoutineTask() {
        if (root) {
            root.destroy();
        }
    }
    RoutineTask(const RoutineTask&) = delete;
    RoutineTask& operator=(const RoutineTask&) = delete;

    uint64_t id = 0;  // slot index and the slot's generation, see RoutineScheduler
    World* world = nullptr;
    Component* owner = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> current;
    WaitState wait;
    bool running = false;
    bool stopped = false;

    // The scheduler's links: every live routine in start order, and the owner's routines.
    uint64_t serial = 0;  // start order
    RoutineTask* previous = nullptr;
    RoutineTask* next = nullptr;
    RoutineTask** ownerList = nullptr;  // the head of the owner's list
    RoutineTask* ownerPrevious = nullptr;
    RoutineTask* ownerNext = nullptr;
};

}  // namespace engine
