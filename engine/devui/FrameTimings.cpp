#include "engine/devui/FrameTimings.h"

#include <chrono>

#include "engine/core/Server.h"
#include "engine/core/World.h"
#include "engine/render/RenderServer.h"

namespace engine {

void FrameTimings::History::Add(const FrameSample& sample) {
    samples[next] = sample;
    next = (next + 1) % kFrames;
    if (count < kFrames) {
        ++count;
    }
}

const FrameSample& FrameTimings::History::At(size_t i) const {
    const size_t oldest = (next + kFrames - count) % kFrames;
    return samples[(oldest + i) % kFrames];
}

namespace {

using Clock = std::chrono::steady_clock;

float MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<float, std::milli>(to - from).count();
}

// The marks of the frame being measured, shared by the probes.
struct Marks {
    Clock::time_point frameStart;
    Clock::time_point physicsStart;
    Clock::time_point renderStart;
    float physicsMs = 0.0F;
    float updateMs = 0.0F;
    long allocationsAtFrameEnd = -1;
};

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
        _s.marks->frameStart = Clock::now();
        _s.marks->physicsMs = 0.0F;
    }
};

class PhysicsStartProbe final : public Probe<static_cast<int>(ServerStage::Physics) - 1> {
public:
    using Probe::Probe;
    void OnFixedStep(World&) override { _s.marks->physicsStart = Clock::now(); }
};

class PhysicsEndProbe final : public Probe<static_cast<int>(ServerStage::Physics) + 1> {
public:
    using Probe::Probe;
    void OnFixedStep(World&) override {
        _s.marks->physicsMs += MsBetween(_s.marks->physicsStart, Clock::now());
    }
};

class RenderStartProbe final : public Probe<static_cast<int>(ServerStage::Render) - 1> {
public:
    using Probe::Probe;
    void OnRender(World&) override {
        Marks& m = *_s.marks;
        m.renderStart = Clock::now();
        m.updateMs = MsBetween(m.frameStart, m.renderStart) - m.physicsMs;
    }
};

class RenderEndProbe final : public Probe<static_cast<int>(ServerStage::Render) + 1> {
public:
    using Probe::Probe;
    void OnRender(World&) override {
        Marks& m = *_s.marks;
        FrameSample sample;
        sample.renderMs = MsBetween(m.renderStart, Clock::now());
        sample.updateMs = m.updateMs;
        sample.physicsMs = m.physicsMs;
        sample.drawCalls = _s.render != nullptr ? _s.render->lastFrame().drawCalls : 0;
        if (_s.allocations) {
            const long now = _s.allocations();
            sample.allocations = m.allocationsAtFrameEnd < 0 ? -1 : now - m.allocationsAtFrameEnd;
            m.allocationsAtFrameEnd = now;
        }
        _s.history->Add(sample);
    }
};

}  // namespace

FrameTimings::FrameTimings(World& world, RenderServer* render, AllocationCount allocations)
    : _history(std::make_shared<History>()) {
    const Shared shared{_history, std::make_shared<Marks>(), render, std::move(allocations)};
    world.AddServer(std::make_unique<FrameStartProbe>(shared));
    world.AddServer(std::make_unique<PhysicsStartProbe>(shared));
    world.AddServer(std::make_unique<PhysicsEndProbe>(shared));
    world.AddServer(std::make_unique<RenderStartProbe>(shared));
    world.AddServer(std::make_unique<RenderEndProbe>(shared));
}

}  // namespace engine
