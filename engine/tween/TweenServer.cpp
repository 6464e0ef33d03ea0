/*
 * Plays tweens: each one is a heap record held in a slot, and callers get handles made of the slot
 * number and its generation. Factories check their arguments, create a record and add it to the
 * playing list, which the normal and late updates walk. Each step goes from Advance to MoveTo,
 * which works out loops and callbacks, then to Show, which eases the fraction and either calls the
 * record's setter or, for a sequence, places its children through MoveTo again. Kills during a
 * pass just mark records; Collect recycles them once no pass is running, so the list keeps its
 * indices meanwhile.
 */
#include "engine/tween/TweenServer.h"

#include <new>
#include <typeinfo>

#include <functional>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"
#include "engine/tween/TweenCore.h"

namespace engine {

using tween_detail::Core;
using tween_detail::SequenceCore;
using tween_detail::SequenceItem;

namespace {

// A position split into a 0-based loop number and the time within it.
struct LoopPosition {
    int loop;
    double local;  // seconds into that loop
};

// Splits a position at loop boundaries. With duration 2 and 3 loops, position 4 gives loop 2 at 0
// seconds, and position 5 gives loop 2 at 1 second.
LoopPosition LoopAt(const Core& c, double position) {
    // No length to divide by, so any position counts as the last loop; an endless tween gets loop
    // 0.
    if (c.duration <= 0.0F) {
        return {std::max(c.loops, 1) - 1, 0.0};
    }
    const double d = c.duration;
    const double loop = std::floor(position / d);
    // The very end belongs to the last loop, at its full length. With duration 2 and 3 loops,
    // position 6 gives loop 2 at 2 seconds, not the start of a fourth loop.
    if (c.loops >= 0 && loop >= c.loops) {
        return {c.loops - 1, d};
    }
    return {static_cast<int>(loop), position - loop * d};
}

// NaN, infinite, zero and negative durations all become 0, which LoopAt and Show handle as an
// instant tween.
float SaneDuration(float duration) {
    return std::isfinite(duration) && duration > 0.0F ? duration : 0.0F;
}

// The punch, shake and jump records call their getter in Startup without testing it, so an empty
// one is refused at creation, where the caller can see the error.
void RequireVec3Access(const std::function<Vec3()>& getter,
                       const std::function<void(const Vec3&)>& setter, const char* what) {
    if (!getter || !setter) {
        throw std::invalid_argument(std::string(what) + " needs a getter and a setter");
    }
}

// A random unit vector, evenly spread over the sphere.
Vec3 RandomDirection(Random& random) {
    // Samples a cube and keeps points inside the unit ball; keeping the corners too would favour
    // the diagonals. About half the samples pass, so sixteen misses in a row are very rare and end
    // in a fixed direction.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const Vec3 v{random.Range(-1.0F, 1.0F), random.Range(-1.0F, 1.0F),
                     random.Range(-1.0F, 1.0F)};
        const float len2 = glm::dot(v, v);
        // The lower bound keeps the division away from a length near zero.
        if (len2 > 1e-4F && len2 <= 1.0F) {
            return v / std::sqrt(len2);
        }
    }
    return kRight;
}

// dir turned by a random angle of up to maxDegrees about a random axis across it.
Vec3 Deviate(Random& random, const Vec3& dir, float maxDegrees) {
    // The cross product gives an axis at right angles to dir. It vanishes when the random
    // direction is nearly parallel to dir, and normalizing it would then divide by about zero,
    // hence the fixed substitute below.
    Vec3 axis = glm::cross(dir, RandomDirection(random));
    if (glm::dot(axis, axis) < 1e-8F) {
        axis = glm::cross(dir, std::abs(dir.x) < 0.9F ? kRight : kUp);
    }
    axis = glm::normalize(axis);
    const float angle = glm::radians(random.Range(-maxDegrees, maxDegrees));
    return glm::normalize(glm::angleAxis(angle, axis) * dir);
}

}  // namespace

// ---- the records' own shapes ----------------------------------------------------------------

namespace tween_detail {

// Reads the current rotation and prepares what Apply needs for the mode. Fast works between two
// quaternions; the other modes keep Euler angles so that turns beyond 180 degrees survive.
void RotateCore::Startup() {
    startRotation = getter();
    switch (mode) {
        case RotateMode::Fast:
            // Multiplying on the right makes a relative turn act about the object's own axes.
            endRotation =
                relative ? startRotation * EulerDegrees(endEuler) : EulerDegrees(endEuler);
            break;
        case RotateMode::FullTurn:
            startEuler = ToEulerDegrees(startRotation);
            // The change is a plain difference of angles, so going from 0 to 720 degrees really
            // makes two turns.
            changeEuler = relative ? endEuler : endEuler - startEuler;
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            // Both add modes treat the angles as an amount to add, whatever the relative flag
            // says.
            changeEuler = endEuler;
            break;
    }
}

void RotateCore::Apply(float e, int loop) {
    // Incremental loops carry on from where the last one stopped: loop 2 at fraction 0.5 gives k =
    // 2.5, two and a half times the change.
    const float k = e + (loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0F);
    switch (mode) {
        case RotateMode::Fast:
            // Slerp takes the shorter arc, so this mode never turns more than half a circle
            // between its two ends.
            setter(glm::slerp(startRotation, endRotation, e));
            break;
        case RotateMode::FullTurn:
            // At the very start the captured rotation is written back as it was, without a trip
            // through Euler angles that could alter it.
            setter(e == 0.0F && k == 0.0F ? startRotation
                                          : EulerDegrees(startEuler + changeEuler * k));
            break;
        case RotateMode::WorldAxisAdd:
            // Multiplied on the left, the turn is about the outer axes; the local mode below
            // multiplies on the right and turns about the object's own.
            setter(EulerDegrees(changeEuler * k) * startRotation);
            break;
        case RotateMode::LocalAxisAdd:
            setter(startRotation * EulerDegrees(changeEuler * k));
            break;
    }
}

void OffsetPathCore::Apply(float e, int /*loop*/) {
    // Overshooting eases can leave the 0 to 1 range, and the path has no points out there.
    const float t = std::clamp(e, 0.0F, 1.0F);
    if (isPunch) {
        // A sine under a linear fade: full oscillations, so it is exactly back at t = 1.
        float wave = std::sin(t * static_cast<float>(vibrato) * 2.0F * glm::pi<float>());
        // Elasticity scales just the swing away from the punch direction; at 0 the value never
        // goes past its start. With vibrato 1, t = 0.25 gives 0.75 of the punch, and t = 0.75
        // gives -0.25 times the elasticity.
        if (wave < 0.0F) {
            wave *= elasticity;
        }
        setter(t >= 1.0F ? start : start + punch * (wave * (1.0F - t)));
        return;
    }
    // Finds the segment and the fraction within it. Four points and t = 0.5 give x = 1.5, halfway
    // between points 1 and 2.
    const float x = t * static_cast<float>(points.size() - 1);
    // A t just under 1 can round up to the last point's index; the cap keeps i + 1 inside the
    // array.
    const size_t i = std::min(static_cast<size_t>(x), points.size() - 2);
    const float f = x - static_cast<float>(i);
    setter(t >= 1.0F ? start : start + glm::mix(points[i], points[i + 1], f));
}

void JumpCore::Apply(float e, int /*loop*/) {
    if (e >= 1.0F) {
        setter(end);
        return;
    }
    // Each jump is one parabola, 4f(1 - f), which is 0 at both ends and 1 in the middle. With 2
    // jumps, e = 0.25 gives f = 0.5, the top of the first jump, a quarter of the way along.
    const float phase = e * static_cast<float>(jumps);
    const float f = phase - std::floor(phase);
    const float height = 4.0F * f * (1.0F - f) * power;
    setter(start + (end - start) * e + kUp * height);
}

}  // namespace tween_detail

// ---- set-up ---------------------------------------------------------------------------------

TweenServer::TweenServer(World& world) : _world(world) {
    _slots.reserve(64);
    _playing.reserve(64);
}

TweenServer::~TweenServer() {
    // Handles are built with this same flag, so one that outlives the server can tell that its
    // pointer is stale.
    _alive->alive = false;
}

TweenServer& TweenServer::Of(World& world) {
    TweenServer* server = world.GetServer<TweenServer>();
    if (server == nullptr) {
        throw std::logic_error("The world has no TweenServer");
    }
    return *server;
}

template <class C>
std::unique_ptr<tween_detail::Core> TweenServer::Reuse() {
    // Looks for a spare record of exactly this type, newest first, since the storage must fit the
    // object built in it.
    for (size_t i = _spares.size(); i-- > 0;) {
        const tween_detail::Core& candidate = *_spares[i];
        if (typeid(candidate) != typeid(C)) {
            continue;
        }
        // A fresh tween in the same storage: destroyed, then built anew.
        auto* spare = static_cast<C*>(_spares[i].release());
        _spares.erase(_spares.begin() + static_cast<std::ptrdiff_t>(i));
        // Release emptied the spare's callbacks but not its timing and state; building it anew
        // puts every field back to its default. The unique_ptr let go of it first, so the old
        // object is not destroyed twice.
        spare->~C();
        return std::unique_ptr<tween_detail::Core>(new (spare) C());
    }
    return std::make_unique<C>();
}

// Gives the record a slot and puts it in the playing list. Records start with playing set, so a
// tween runs on the next pass of its update type without a further call. The returned reference
// survives growth of _slots because the record lives on the heap.
template <class C>
C& TweenServer::Create(float duration) {
    std::unique_ptr<tween_detail::Core> owned = Reuse<C>();
    C& core = static_cast<C&>(*owned);
    core.duration = SaneDuration(duration);
    uint32_t slot = 0;
    // A reused slot keeps the generation that Release raised, so handles to its former tween no
    // longer resolve.
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    _slots[slot].core = std::move(owned);
    core.slot = slot;
    _playing.push_back(&core);
    return core;
}

Tween TweenServer::HandleOf(const Core& core) {
    return Tween(this, _alive, core.slot, _slots[core.slot].generation);
}

// Finds the record behind a handle, or null if the slot was recycled since or the tween is killed
// but not yet collected.
Core* TweenServer::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= _slots.size() || _slots[slot].generation != generation) {
        return nullptr;
    }
    Core* core = _slots[slot].core.get();
    return core != nullptr && !core->killed ? core : nullptr;
}

// Counts slots in use, so paused tweens, tweens inside sequences and killed ones awaiting Collect
// are all included.
size_t TweenServer::tweenCount() const {
    return _slots.size() - _freeSlots.size();
}

// ---- factories ------------------------------------------------------------------------------

template <class T>
Tween TweenServer::MakeValue(std::function<T()> getter, std::function<void(const T&)> setter,
                             const T& from, const T& to, bool hasFrom, float duration) {
    // The checks come before Create, so a refused call leaves no half-filled record in the playing
    // list.
    if (!setter) {
        throw std::invalid_argument("a value tween needs a setter");
    }
    if (!hasFrom && !getter) {
        throw std::invalid_argument("a value tween needs a getter (or a start value)");
    }
    auto& core = Create<tween_detail::ValueCore<T>>(duration);
    core.getter = std::move(getter);
    core.setter = std::move(setter);
    core.from = from;
    core.to = to;
    core.hasFrom = hasFrom;
    return HandleOf(core);
}

Tween TweenServer::To(std::function<float()> getter, std::function<void(const float&)> setter,
                      float end, float duration) {
    // The zero is a filler: with hasFrom false, the start is read from the getter when the tween
    // first plays.
    return MakeValue<float>(std::move(getter), std::move(setter), 0.0F, end, false, duration);
}
Tween TweenServer::To(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter,
                      const Vec2& end, float duration) {
    return MakeValue<Vec2>(std::move(getter), std::move(setter), Vec2{0.0F}, end, false, duration);
}
Tween TweenServer::To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
                      const Vec3& end, float duration) {
    return MakeValue<Vec3>(std::move(getter), std::move(setter), Vec3{0.0F}, end, false, duration);
}
Tween TweenServer::To(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter,
                      const Vec4& end, float duration) {
    return MakeValue<Vec4>(std::move(getter), std::move(setter), Vec4{0.0F}, end, false, duration);
}
Tween TweenServer::FromTo(std::function<void(const float&)> setter, float from, float to,
                          float duration) {
    return MakeValue<float>({}, std::move(setter), from, to, true, duration);
}
Tween TweenServer::FromTo(std::function<void(const Vec2&)> setter, const Vec2& from, const Vec2& to,
                          float duration) {
    return MakeValue<Vec2>({}, std::move(setter), from, to, true, duration);
}
Tween TweenServer::FromTo(std::function<void(const Vec3&)> setter, const Vec3& from, const Vec3& to,
                          float duration) {
    return MakeValue<Vec3>({}, std::move(setter), from, to, true, duration);
}
Tween TweenServer::FromTo(std::function<void(const Vec4&)> setter, const Vec4& from, const Vec4& to,
                          float duration) {
    return MakeValue<Vec4>({}, std::move(setter), from, to, true, duration);
}

Tween TweenServer::Rotate(std::function<Quat()> getter, std::function<void(const Quat&)> setter,
                          const Vec3& endEuler, float duration, RotateMode mode) {
    if (!getter || !setter) {
        throw std::invalid_argument("a rotation tween needs a getter and a setter");
    }
    auto& core = Create<tween_detail::RotateCore>(duration);
    core.getter = std::move(getter);
    core.setter = std::move(setter);
    core.endEuler = endEuler;
    core.mode = mode;
    return HandleOf(core);
}

Tween TweenServer::Punch(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
                         const Vec3& punch, float duration, int vibrato, float elasticity) {
    RequireVec3Access(getter, setter, "a punch");
    auto& core = Create<tween_detail::OffsetPathCore>(duration);
    core.getter = std::move(getter);
    core.setter = std::move(setter);
    core.isPunch = true;
    core.punch = punch;
    // Zero oscillations would make the sine flat and the punch invisible.
    core.vibrato = std::max(vibrato, 1);
    core.elasticity = std::clamp(elasticity, 0.0F, 1.0F);
    return HandleOf(core);
}

Tween TweenServer::Shake(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
                         const Vec3& strength, float duration, int vibrato, float randomness,
                         bool fadeOut) {
    RequireVec3Access(getter, setter, "a shake");
    // Bounded so a wild template value cannot ask for millions of points.
    const int count = std::clamp(vibrato, 1, 1000);
    const float spread = std::clamp(randomness, 0.0F, 180.0F);
    auto& core = Create<tween_detail::OffsetPathCore>(duration);
    core.getter = std::move(getter);
    core.setter = std::move(setter);
    // The extra two are the zero offsets at both ends. They also mean at least three points, which
    // the index arithmetic in Apply relies on.
    core.points.reserve(static_cast<size_t>(count) + 2);
    core.points.emplace_back(0.0F);
    Random& random = _shakeRandom;
    Vec3 dir = RandomDirection(random);
    for (int i = 0; i < count; ++i) {
        // The fade falls in even steps: with 4 points the factors are 1, 0.75, 0.5 and 0.25.
        const float fade =
            fadeOut ? 1.0F - static_cast<float>(i) / static_cast<float>(count) : 1.0F;
        // Strength is applied per axis, so a zero component keeps that axis still. The points are
        // fixed here, so a replay repeats the same shake.
        core.points.push_back(dir * strength * fade);
        // Each point swings to the opposite side of the last, turned by up to the spread; with
        // randomness 0 it goes back and forth along one line.
        dir = Deviate(random, -dir, spread);
    }
    core.points.emplace_back(0.0F);
    return HandleOf(core);
}

Tween TweenServer::Jump(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
                        const Vec3& end, float jumpPower, int numJumps, float duration) {
    RequireVec3Access(getter, setter, "a jump");
    auto& core = Create<tween_detail::JumpCore>(duration);
    core.getter = std::move(getter);
    core.setter = std::move(setter);
    core.end = end;
    core.power = jumpPower;
    core.jumps = std::max(numJumps, 1);
    return HandleOf(core);
}

Sequence TweenServer::CreateSequence() {
    // A sequence starts with no length; Nest stretches it as tweens are added.
    auto& core = Create<SequenceCore>(0.0F);
    return Sequence(this, _alive, core.slot, _slots[core.slot].generation);
}

// ---- playing --------------------------------------------------------------------------------

void TweenServer::OnUpdate(World& world) {
    Advance(UpdateType::Normal, world.time().deltaTime, world.time().unscaledDeltaTime);
}

void TweenServer::OnLateUpdate(World& world) {
    Advance(UpdateType::Late, world.time().deltaTime, world.time().unscaledDeltaTime);
}

void TweenServer::Advance(UpdateType phase, float scaledDelta, float unscaledDelta) {
    // While this is above zero, kills leave records and list entries in place. It is a counter
    // because a callback may start another pass, such as KillWhere, inside this one.
    ++_advancing;
    // Tweens created by callbacks during this pass join the list and wait for the next one.
    const size_t count = _playing.size();
    for (size_t i = 0; i < count; ++i) {
        // Indexed, not iterated: a callback that creates a tween may make the list reallocate.
        Core* core = _playing[i];
        // Paused and finished tweens kept for a replay are passed over here, not in a call.
        if (core == nullptr || core->killed || !core->playing || core->parent != nullptr ||
            core->update != phase) {
            continue;
        }
        Advance(*core, core->unscaled ? unscaledDelta : scaledDelta);
    }
    --_advancing;
    if (_needsCollect && _advancing == 0) {
        Collect();
    }
}

void TweenServer::Advance(Core& core, float delta) {
    if (!core.playing) {
        return;
    }
    // The linked object is gone, so the tween is killed without moving to its end, which would
    // write to that object.
    if (core.LinkDead()) {
        KillCore(core, false);
        return;
    }
    if (core.elapsedDelay < core.delay) {
        core.elapsedDelay += delta;
        if (core.elapsedDelay < core.delay) {
            return;
        }
        // Time left over after the delay goes into playing. With a delay of 0.5, 0.4 already
        // waited and a step of 0.2, the tween moves by 0.1.
        delta = core.elapsedDelay - core.delay;
        core.elapsedDelay = core.delay;
    }
    MoveTo(core, core.position + delta, false);
    if (core.killed || !core.complete) {
        return;
    }
    if (core.autoKill) {
        KillCore(core, false);
    } else {
        // Kept but stopped, so that it can be restarted later.
        core.playing = false;
    }
}

// The one place where a tween's position changes. It starts the tween if needed, shows the new
// position, then fires callbacks. Silent moves still write values but call none of the tween's
// callbacks; backward marks a rewind even when the position stays the same.
void TweenServer::MoveTo(Core& core, double position, bool silent, bool backward) {
    if (!core.started) {
        // Set before Startup, so a start that throws is logged and not tried again.
        core.started = true;
        try {
            core.Startup();
        } catch (const std::exception& e) {
            EngineLog::Error(std::string("Exception in a tween's start: ") + e.what());
        }
        if (!silent) {
            Fire(core.onStart, "OnStart");
        }
    }
    // An endless tween has an infinite full length, so just the lower bound applies to it.
    position = std::clamp(position, 0.0, core.Full());
    // Direction matters for a tween of zero length: Show gives it its end going forward and its
    // start going backward.
    const bool forward = !backward && position >= core.position;
    const LoopPosition from = LoopAt(core, core.position);
    const LoopPosition to = LoopAt(core, position);
    core.position = position;

    int stepsCrossed = 0;
    if (core.isSequence()) {
        auto& sequence = static_cast<SequenceCore&>(core);
        // A sequence shows every loop boundary it passes, so that its children and callbacks
        // see each loop's end; a restart loop rewinds the timeline silently in between.
        if (forward) {
            // With a length of 1, moving from 0.5 to 2.25 shows the end of loop 0, then the end of
            // loop 1, rewinding after each; the Show further down then places loop 2 at 0.25.
            for (int loop = from.loop; loop < to.loop && !core.killed; ++loop) {
                Show(core, loop, core.duration, true, silent);
                if (!silent) {
                    Fire(core.onStepComplete, "OnStepComplete");
                }
                // A yoyo loop starts where the last one ended, so it needs no rewind.
                if (core.loopType != LoopType::Yoyo) {
                    ShowTimeline(sequence, 0.0, true);
                    sequence.rendered = -1.0;  // time-0 callbacks fire again next loop
                }
            }
        } else {
            // The same walk in reverse: each loop left behind is shown at its start, then the
            // timeline jumps to its end for the loop before. It is silent throughout.
            for (int loop = from.loop; loop > to.loop && !core.killed; --loop) {
                Show(core, loop, 0.0, false, true);
                if (core.loopType != LoopType::Yoyo) {
                    ShowTimeline(sequence, core.duration, true);
                }
            }
        }
    } else if (forward) {
        // Other tweens skip the loops between and just count them, since their value depends on
        // the final position alone.
        stepsCrossed = to.loop - from.loop;
    }
    if (core.killed) {
        return;
    }
    Show(core, to.loop, to.local, forward, silent);
    // Fired after Show, so these callbacks see the new value.
    for (int i = 0; i < stepsCrossed && !silent && !core.killed; ++i) {
        Fire(core.onStepComplete, "OnStepComplete");
    }
    if (core.killed) {
        return;
    }
    const bool atEnd = core.loops >= 0 && position >= core.Full();
    // At the end to.loop is still the last loop's index, one less than the number of loops
    // finished.
    core.completedLoops = atEnd ? core.loops : to.loop;
    if (!silent) {
        Fire(core.onUpdate, "OnUpdate");
    }
    if (!atEnd) {
        core.complete = false;
        return;
    }
    // The flag makes completion fire once, until a move away from the end clears it. The last
    // loop's step is fired here because LoopAt never counts past the last loop: 3 loops crossed in
    // one go give 2 steps above and 1 here.
    if (!core.complete && !core.killed) {
        core.complete = true;
        if (!silent) {
            Fire(core.onStepComplete, "OnStepComplete");
            if (!core.killed) {
                Fire(core.onComplete, "OnComplete");
            }
        }
    }
}

void TweenServer::Show(Core& core, int loop, double local, bool forward, bool silent) {
    const bool reversed = core.loopType == LoopType::Yoyo && loop % 2 == 1;
    float fraction =
        core.duration > 0.0F ? static_cast<float>(local / core.duration) : (forward ? 1.0F : 0.0F);
    if (reversed) {
        fraction = 1.0F - fraction;
    }
    if (core.isSequence()) {
        double time = 0.0;
        if (core.ease == Ease::Linear && !core.curve) {
            time = reversed ? core.duration - local : local;  // no round trip through a float
        } else {
            time = static_cast<double>(Eased(core, fraction)) * core.duration;
        }
        // An overshooting ease must not push the time off the timeline.
        ShowTimeline(static_cast<SequenceCore&>(core),
                     std::clamp(time, 0.0, static_cast<double>(core.duration)), silent);
        return;
    }
    const float eased = Eased(core, fraction);
    try {
        core.Apply(eased, loop);
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("Exception in a tween's setter: ") + e.what());
    }
}

void TweenServer::ShowTimeline(SequenceCore& sequence, double time, bool silent) {
    // The time last shown decides which items this move crosses. Below zero means nothing shown
    // yet, which lets callbacks at time 0 fire.
    const double before = sequence.rendered;
    sequence.rendered = time;
    if (time >= before) {
        // The timeline's end is a float and its items' ends are doubles: at the end every
        // item counts as reached, or one whose end rounds a hair past it never completes.
        const bool timelineEnd = time >= static_cast<double>(sequence.duration);
        for (size_t i = 0; i < sequence.items.size() && !sequence.killed; ++i) {
            SequenceItem& item = sequence.items[i];
            if (item.tween == nullptr) {
                // Fires for starts after the old time and up to the new one. A callback at 1.0
                // fires once when steps go 0.9, 1.0, 1.1, as the third step starts from 1.0
                // itself.
                if (!silent && before < item.start && (item.start <= time || timelineEnd)) {
                    Fire(item.callback, "a sequence callback");
                }
                continue;
            }
            if (item.start > time || (before >= 0.0 && before >= item.end)) {
                continue;  // not reached yet, or already shown at its end
            }
            if (timelineEnd || time >= item.end) {
                // Exactly at its end: time - start can round to just short of it, and the
                // item is skipped from then on, so its end would never be shown.
                PlaceChildAtEnd(*item.tween, silent);
            } else {
                PlaceChild(*item.tween, time - item.start, silent);
            }
        }
        return;
    }
    // Rewinding runs last to first, so where several tweens write the same property, the earliest
    // has the final say and its start value is restored.
    for (size_t i = sequence.items.size(); i-- > 0 && !sequence.killed;) {
        SequenceItem& item = sequence.items[i];
        if (item.tween == nullptr) {
            if (!silent && time <= item.start && item.start < before) {
                Fire(item.callback, "a sequence callback");
            }
            continue;
        }
        if (item.start > before || item.end < time) {
            continue;  // untouched by this stretch
        }
        // The time may lie before the item's start or after its end; PlaceChild and the clamp in
        // MoveTo turn that into the start or the end.
        PlaceChild(*item.tween, time - item.start, silent);
    }
}

void TweenServer::PlaceChild(Core& child, double local, bool silent) {
    if (child.killed || child.LinkDead()) {
        return;  // its object is gone: writing to it would touch a dead object
    }
    // A child's own delay is taken off here, since the countdown in Advance runs for tweens
    // outside sequences.
    const double t = local - child.delay;
    if (t < 0.0) {
        // A child that never played has nothing to undo, and moving it would read its start value
        // too early.
        if (child.started) {
            MoveTo(child, 0.0, silent, true);
        }
        return;
    }
    MoveTo(child, t, silent, t < child.position);
}

void TweenServer::PlaceChildAtEnd(Core& child, bool silent) {
    if (child.killed || child.LinkDead()) {
        return;
    }
    MoveTo(child, child.Full(), silent);
}

float TweenServer::Eased(const Core& core, float fraction) const {
    // A custom curve takes precedence over the named ease.
    if (core.curve) {
        return core.curve(fraction);
    }
    return EaseValue(core.ease, fraction, core.overshoot, core.period);
}

void TweenServer::Fire(const std::function<void()>& callback, const char* what) {
    // Calling an empty std::function would throw.
    if (!callback) {
        return;
    }
    // An exception escaping from a callback would end the whole pass and leave _advancing raised,
    // after which nothing would be collected.
    try {
        callback();
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("Exception in tween ") + what + ": " + e.what());
    } catch (...) {
        EngineLog::Error(std::string("Unknown exception in tween ") + what);
    }
}

// ---- control --------------------------------------------------------------------------------

namespace {
// Marks the whole tree, since children are not in the playing list and cannot be killed on their
// own. Their OnKill is not fired; KillCore fires just that of the tween it was given.
void MarkKilled(Core& core) {
    core.killed = true;
    core.playing = false;
    if (core.isSequence()) {
        for (SequenceItem& item : static_cast<SequenceCore&>(core).items) {
            if (item.tween != nullptr) {
                MarkKilled(*item.tween);
            }
        }
    }
}
}  // namespace

// Kills a tween, first moving it to its end if asked. A tween inside a sequence is left alone, as
// its sequence controls it. Outside a pass the record is recycled before this returns, so callers
// must not touch it afterwards.
void TweenServer::KillCore(Core& core, bool complete) {
    if (core.killed || core.parent != nullptr) {
        return;
    }
    // An endless tween has no end to move to, and a dead link means the setter's object is gone.
    if (complete && !core.complete && core.loops >= 0 && !core.LinkDead()) {
        core.elapsedDelay = core.delay;
        MoveTo(core, core.Full(), false);
        if (core.killed) {
            return;
        }
    }
    // Marked before OnKill runs, so a callback that kills the same tween again returns at once.
    MarkKilled(core);
    Fire(core.onKill, "OnKill");
    _needsCollect = true;
    if (_advancing == 0) {
        Collect();
    }
}

void TweenServer::CompleteCore(Core& core) {
    if (core.killed || core.parent != nullptr || core.loops < 0) {
        return;
    }
    // The wait counts as over, so a tween kept after completing does not sit through its delay
    // when played on.
    core.elapsedDelay = core.delay;
    MoveTo(core, core.Full(), false);
    if (core.killed) {
        return;
    }
    if (core.autoKill) {
        KillCore(core, false);
    } else {
        core.playing = false;
    }
}

// Puts the tween back at its start without firing callbacks. It stays started, so the start value
// captured on the first play is reused and OnStart does not fire again.
void TweenServer::RestartCore(Core& core, bool includeDelay, bool play) {
    if (core.killed || core.parent != nullptr) {
        return;
    }
    if (core.started) {
        MoveTo(core, 0.0, true, true);
        if (core.isSequence()) {
            // Makes callbacks at time 0 fire again on the new run.
            static_cast<SequenceCore&>(core).rendered = -1.0;
        }
    }
    // Needed after the move as well: for a tween of zero length the start is also the end, so
    // MoveTo leaves it complete.
    core.complete = false;
    core.completedLoops = 0;
    core.elapsedDelay = includeDelay ? 0.0F : core.delay;
    core.playing = play;
}

// Jumps to a position, past any delay. Unlike a restart it is not silent, so callbacks fire as if
// the time had been played, and reaching the end kills an auto-kill tween.
void TweenServer::GotoCore(Core& core, double position, bool play) {
    if (core.killed || core.parent != nullptr) {
        return;
    }
    core.elapsedDelay = core.delay;
    position = std::max(position, 0.0);
    MoveTo(core, position, false, position < core.position);
    if (core.killed) {
        return;
    }
    if (core.complete && core.autoKill) {
        KillCore(core, false);
        return;
    }
    core.playing = play && !core.complete;
}

// Hands a tween over to a sequence, which from then on drives it. Both must be unstarted, and the
// child must not be one of the sequence's own ancestors, or playing would recurse without end.
void TweenServer::Nest(SequenceCore& sequence, Core& child, double start) {
    if (child.killed) {
        throw std::invalid_argument("a killed tween cannot join a sequence");
    }
    if (&child == &sequence) {
        throw std::invalid_argument("a sequence cannot contain itself");
    }
    if (child.parent != nullptr) {
        throw std::invalid_argument("the tween is already in a sequence");
    }
    if (child.started || child.elapsedDelay > 0.0F) {
        throw std::invalid_argument("a tween that has started cannot join a sequence");
    }
    if (sequence.started) {
        throw std::invalid_argument("a sequence that has started cannot take more tweens");
    }
    for (const Core* p = sequence.parent; p != nullptr; p = p->parent) {
        if (p == &child) {
            throw std::invalid_argument("a sequence cannot contain its own parent");
        }
    }
    // Must come before Span is read below, or the item's end would be infinite.
    if (child.loops < 0) {
        child.loops = 1;  // an endless tween would never let the sequence end
    }
    child.parent = &sequence;
    child.playing = false;
    // The entry is blanked, not erased, because a pass may be walking the list; Collect removes it
    // later.
    std::replace(_playing.begin(), _playing.end(), &child, static_cast<Core*>(nullptr));
    _needsCollect = true;

    SequenceItem item;
    item.start = start;
    // Delay and loops count: a start of 2, a delay of 1 and 3 loops of 2 seconds end at 9.
    item.end = start + child.Span();
    item.tween = &child;
    const double end = item.end;
    // Kept in time order (ties in insertion order) so one long frame fires in time order.
    auto at = std::upper_bound(sequence.items.begin(), sequence.items.end(), start,
                               [](double s, const SequenceItem& i) { return s < i.start; });
    sequence.items.insert(at, std::move(item));
    sequence.lastStart = start;
    sequence.duration = std::max(sequence.duration, static_cast<float>(end));
}

void TweenServer::Release(Core& core) {
    // Children go first, while the item list still names them; Clear empties it. Nothing else
    // would release them, as they are not in the playing list.
    if (core.isSequence()) {
        for (SequenceItem& item : static_cast<SequenceCore&>(core).items) {
            if (item.tween != nullptr) {
                Release(*item.tween);
            }
        }
    }
    const uint32_t slot = core.slot;
    // Kept for the next tween of its type, emptied of the callbacks it holds: a tween a racer
    // starts on every dive must not cost an allocation.
    std::unique_ptr<Core> released = std::move(_slots[slot].core);
    if (_spares.size() < kMaxSpares) {
        released->Clear();
        _spares.push_back(std::move(released));
    }
    // Handles to the old tween stop resolving before the slot can be given out again.
    ++_slots[slot].generation;
    _freeSlots.push_back(slot);
}

// Drops blanked entries and recycles killed records. It shrinks the list, so its callers run it
// when no pass is under way.
void TweenServer::Collect() {
    _needsCollect = false;
    std::erase_if(_playing, [this](Core* core) {
        if (core == nullptr) {
            return true;
        }
        if (core->killed) {
            Release(*core);
            return true;
        }
        return false;
    });
}

int TweenServer::KillTweensOf(const void* target, bool complete) {
    // Null is the target of tweens that were never given one, so matching it would kill unrelated
    // tweens.
    if (target == nullptr) {
        return 0;
    }
    return KillWhere([target](const Core& core) { return core.target == target; }, complete);
}

int TweenServer::KillAll(bool complete) {
    return KillWhere([](const Core& core) { return core.parent == nullptr; }, complete);
}

int TweenServer::KillWhere(const std::function<bool(const Core&)>& matches, bool complete) {
    // Holds back Collect, so that the kills below do not shift the list under the index.
    ++_advancing;
    int killed = 0;
    // The size is read afresh each time, so tweens created by callbacks during the kills are
    // tested too.
    for (size_t i = 0; i < _playing.size(); ++i) {
        Core* core = _playing[i];
        if (core != nullptr && !core->killed && matches(*core)) {
            KillCore(*core, complete);
            ++killed;
        }
    }
    --_advancing;
    if (_needsCollect && _advancing == 0) {
        Collect();
    }
    return killed;
}

}  // namespace engine
