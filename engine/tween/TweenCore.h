#pragma once

// The tween records the server plays. Internal to the tween module: game code holds Tween
// handles and never these.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::tween_detail {

inline constexpr double kInfinite = std::numeric_limits<double>::infinity();

struct Core {
    virtual ~Core() = default;
    Core() = default;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Capture what the tween starts from (read once, when it first plays).
    virtual void Startup() {}
    // Show the tween at eased fraction e of loop number loop (0-based).
    virtual void Apply(float /*e*/, int /*loop*/) {}
    virtual bool isSequence() const { return false; }
    // Lets go of everything the tween holds on to (callbacks and what they captured, the
    // link) while it waits to be used again.
    virtual void Clear() {
        curve = nullptr;
        link.reset();
        onStart = nullptr;
        onUpdate = nullptr;
        onStepComplete = nullptr;
        onComplete = nullptr;
        onKill = nullptr;
    }

    uint32_t slot = 0;
    Core* parent = nullptr;  // the sequence playing this tween

    float duration = 0.0F;
    float delay = 0.0F;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    float period = 0.0F;
    std::function<float(float)> curve;
    bool unscaled = false;
    UpdateType update = UpdateType::Normal;
    bool autoKill = true;
    bool relative = false;
    const void* target = nullptr;
    std::shared_ptr<Anchor> link;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    bool playing = true;
    bool started = false;
    bool complete = false;
    bool killed = false;
    float elapsedDelay = 0.0F;
    double position = 0.0;  // seconds after the delay, loops included
    int completedLoops = 0;

    double Full() const { return loops < 0 ? kInfinite : static_cast<double>(duration) * loops; }
    // Seconds from the start of the delay to the end, as a sequence places it.
    double Span() const { return delay + Full(); }
    bool LinkDead() const { return link && !link->alive; }
};

template <class T>
struct ValueCore final : Core {
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T from{};
    T to{};
    bool hasFrom = false;
    T start{};
    T end{};
    T change{};

    void Clear() override {
        Core::Clear();
        getter = nullptr;
        setter = nullptr;
    }
    void Startup() override {
        start = hasFrom || !getter ? from : getter();
        end = relative ? start + to : to;
        change = end - start;
    }
    void Apply(float e, int loop) override {
        if (e == 1.0F && loopType != LoopType::Incremental) {
            setter(end);  // land exactly on the end value, free of rounding
            return;
        }
        T base = start;
        if (loopType == LoopType::Incremental) {
            base += change * static_cast<float>(loop);
        }
        setter(base + change * e);
    }
};

struct RotateCore final : Core {
    std::function<Quat()> getter;
    std::function<void(const Quat&)> setter;
    Vec3 endEuler{0.0F};
    RotateMode mode = RotateMode::Fast;
    Quat startRotation{1.0F, 0.0F, 0.0F, 0.0F};
    Quat endRotation{1.0F, 0.0F, 0.0F, 0.0F};
    Vec3 startEuler{0.0F};
    Vec3 changeEuler{0.0F};

    void Clear() override {
        Core::Clear();
        getter = nullptr;
        setter = nullptr;
    }
    void Startup() override;
    void Apply(float e, int loop) override;
};

// Punches and shakes: an offset path over a base value that ends where it began.
struct OffsetPathCore final : Core {
    std::function<Vec3()> getter;
    std::function<void(const Vec3&)> setter;
    std::vector<Vec3> points;  // offsets at even time steps; the first and last are zero
    Vec3 punch{0.0F};          // punches are computed, not sampled
    int vibrato = 10;
    float elasticity = 1.0F;
    bool isPunch = false;
    Vec3 start{0.0F};

    void Clear() override {
        Core::Clear();
        getter = nullptr;
        setter = nullptr;
    }
    void Startup() override { start = getter(); }
    void Apply(float e, int loop) override;
};

struct JumpCore final : Core {
    std::function<Vec3()> getter;
    std::function<void(const Vec3&)> setter;
    Vec3 end{0.0F};
    float power = 0.0F;
    int jumps = 1;
    Vec3 start{0.0F};

    void Clear() override {
        Core::Clear();
        getter = nullptr;
        setter = nullptr;
    }
    void Startup() override { start = getter(); }
    void Apply(float e, int loop) override;
};

struct SequenceItem {
    double start = 0.0;
    double end = 0.0;
    Core* tween = nullptr;           // none for a callback
    std::function<void()> callback;  // at start
};

struct SequenceCore final : Core {
    SequenceCore() { ease = Ease::Linear; }
    bool isSequence() const override { return true; }
    void Clear() override {
        Core::Clear();
        items.clear();
    }

    std::vector<SequenceItem> items;
    double lastStart = 0.0;
    double rendered = -1.0;  // timeline time last shown; below zero before anything was shown
};

}  // namespace engine::tween_detail
