/*
 * Measures where each frame's time goes by adding small probe servers to the world, placed around
 * its physics and render stages. The probes share one set of marks: the first opens the frame, the
 * physics pair adds up its steps, and the render pair works out the update time and stores the
 * finished sample. Samples go into a ring buffer that the owner reads through its history. The
 * sums hold only if the world runs its servers in stage order.
 */
#include "engine/devui/FrameTimings.h"

#include <chrono>

#include "engine/core/Server.h"
#include "engine/core/World.h"
#include "engine/render/RenderServer.h"

namespace engine {

// Once the buffer is full, next points at the oldest sample, which the new one overwrites.
void FrameTimings::History::Add(const FrameSample& sample) {
    samples[next] = sample;
    next = (next + 1) % kFrames;
    if (count < kFrames) {
        ++count;
    }
}

// Index 0 is the oldest sample, and i must be below count. If kFrames were 4, six added samples
// would leave next at 2 and count at 4, so At(0) reads slot 2, the third sample added. Adding
// kFrames before subtracting keeps the unsigned value from wrapping below zero.
const FrameSample& FrameTimings::History::At(size_t i) const {
    const size_t oldest = (next + kFrames - count) % kFrames;
    return samples[(oldest + i) % kFrames];
}

namespace {

using SteadyClock = std::chrono::steady_clock;

float MsBetween(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<float, std::milli>(to - from).count();
}

}  // namespace

// The marks of the frame being measured, shared by the probes.
struct FrameTimings::Marks {
    bool recording = true;
    bool frameStarted = false;  // this frame's start was marked while recording
    SteadyClock::time_point frameStart;
    SteadyClock::time_point physicsStart;
    SteadyClock::time_point renderStart;
    float physicsMs = 0.0F;
    float updateMs = 0.0F;
    // -1 means there is no earlier count to subtract from yet.
    long allocationsAtFrameEnd = -1;
};

namespace {

using Marks = FrameTimings::Marks;

// Each probe holds a copy. The shared pointers keep history and marks alive for as long as a probe
// needs them, whereas render is a plain pointer that must stay valid while the probes run.
struct Shared {
    std::shared_ptr<FrameTimings::History> history;
    std::shared_ptr<Marks> marks;
    RenderServer* render = nullptr;
    FrameTimings::AllocationCount allocations;
};

// One probe per place in the frame: a server type may be in a world once, so each place has a
// type of its own.
template <int Stage>
class Probe : public Server {
public:
    explicit Probe(Shared shared) : _s(std::move(shared)) {}
    ServerStage stage() const override { return static_cast<ServerStage>(Stage); }

protected:
    Shared _s;
};

// First of the frame: before any other server's input.
class FrameStartProbe final : public Probe<static_cast<int>(ServerStage::Services) - 1> {
public:
    using Probe::Probe;
    void OnInput(World&) override {
        Marks& m = *_s.marks;
        // Fixes the choice for the whole frame, so recording switched on midway does not yield a
        // sample with no valid start.
        m.frameStarted = m.recording;
        if (m.recording) {
            m.frameStart = SteadyClock::now();
            m.physicsMs = 0.0F;
        }
    }
};

class PhysicsStartProbe final : public Probe<static_cast<int>(ServerStage::Physics) - 1> {
public:
    using Probe::Probe;
    void OnFixedStep(World&) override {
        if (_s.marks->frameStarted) {
            _s.marks->physicsStart = SteadyClock::now();
        }
    }
};

class PhysicsEndProbe final : public Probe<static_cast<int>(ServerStage::Physics) + 1> {
public:
    using Probe::Probe;
    void OnFixedStep(World&) override {
        if (_s.marks->frameStarted) {
            // Added up, as a frame may run several fixed steps or none: two steps of 2 ms give 4
            // ms.
            _s.marks->physicsMs += MsBetween(_s.marks->physicsStart, SteadyClock::now());
        }
    }
};

class RenderStartProbe final : public Probe<static_cast<int>(ServerStage::Render) - 1> {
public:
    using Probe::Probe;
    void OnRender(World&) override {
        Marks& m = *_s.marks;
        if (!m.frameStarted) {
            return;
        }
        m.renderStart = SteadyClock::now();
        // Update is what remains of the time before rendering: if rendering starts 10 ms into the
        // frame and physics took 4 ms, update is 6 ms.
        m.updateMs = MsBetween(m.frameStart, m.renderStart) - m.physicsMs;
    }
};

class RenderEndProbe final : public Probe<static_cast<int>(ServerStage::Render) + 1> {
public:
    using Probe::Probe;
    void OnRender(World&) override {
        Marks& m = *_s.marks;
        if (!m.frameStarted || !m.recording) {
            return;
        }
        FrameSample sample;
        sample.renderMs = MsBetween(m.renderStart, SteadyClock::now());
        sample.updateMs = m.updateMs;
        sample.physicsMs = m.physicsMs;
        sample.drawCalls = _s.render != nullptr ? _s.render->lastFrame().drawCalls : 0;
        if (_s.allocations) {
            const long now = _s.allocations();
            // The counter is a running total, so a sample holds the difference since the last
            // recorded frame's end: 1000 followed by 1040 gives 40. The first recorded frame only
            // sets the baseline and reports -1.
            sample.allocations = m.allocationsAtFrameEnd < 0 ? -1 : now - m.allocationsAtFrameEnd;
            m.allocationsAtFrameEnd = now;
        }
        _s.history->Add(sample);
    }
};

}  // namespace

FrameTimings::FrameTimings(World& world, RenderServer* render, AllocationCount allocations)
    : _history(std::make_shared<History>()), _marks(std::make_shared<Marks>()) {
    const Shared shared{_history, _marks, render, std::move(allocations)};
    world.AddServer(std::make_unique<FrameStartProbe>(shared));
    world.AddServer(std::make_unique<PhysicsStartProbe>(shared));
    world.AddServer(std::make_unique<PhysicsEndProbe>(shared));
    world.AddServer(std::make_unique<RenderStartProbe>(shared));
    world.AddServer(std::make_unique<RenderEndProbe>(shared));
}

bool FrameTimings::recording() const {
    return _marks->recording;
}

void FrameTimings::SetRecording(bool recording) {
    // Only the change from off to on clears the history; asking again while recording keeps it.
    if (recording && !_marks->recording) {
        *_history = History{};
        _marks->allocationsAtFrameEnd = -1;
    }
    _marks->recording = recording;
    // Drops the frame under way, so sampling resumes with the next OnInput.
    _marks->frameStarted = false;
}

}  // namespace engine
