#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class RenderServer;
class World;

// What one frame cost: the game's logic (everything before rendering but the physics steps),
// the physics steps, the render stage (drawing and presenting), the draw calls it made and the
// allocations made from the end of the frame before to the end of this one (-1: not counted).
struct FrameSample {
    float updateMs = 0.0F;
    float physicsMs = 0.0F;
    float renderMs = 0.0F;
    int drawCalls = 0;
    long allocations = -1;
};

// The last kFrames frames of a world, measured by small servers placed around the physics and
// render stages, so the frame loop itself carries no timing code. The samples live in a fixed
// ring: recording allocates nothing.
class FrameTimings {
public:
    static constexpr size_t kFrames = 300;
    // A running count of the process's allocations; empty where nothing counts them.
    using AllocationCount = std::function<long()>;

    struct History {
        std::array<FrameSample, kFrames> samples{};
        size_t next = 0;   // where the next frame goes
        size_t count = 0;  // frames recorded, at most kFrames

        void Add(const FrameSample& sample);
        // The i-th oldest of the frames held (0 <= i < count).
        const FrameSample& At(size_t i) const;
        const FrameSample* Latest() const { return count == 0 ? nullptr : &At(count - 1); }
    };

    // Adds the measuring servers to world; render may be null (no draw calls counted). The
    // servers share the history with this object, so either may go first.
    FrameTimings(World& world, RenderServer* render, AllocationCount allocations = {});

    const History& history() const { return *_history; }

    // Recording is on from the start. Off, the probes only check this flag, so a hidden overlay
    // costs its world next to nothing; switched on again, it starts a fresh history.
    bool recording() const;
    void SetRecording(bool recording);

    struct Marks;

private:
    std::shared_ptr<History> _history;
    std::shared_ptr<Marks> _marks;
};

}  // namespace engine
