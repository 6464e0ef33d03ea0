/*
 * Implements the handles through which callers configure, control and query tweens and assemble
 * sequences. A handle stores only a server, a slot and a generation, and each call resolves them
 * afresh through core() before touching any state. Plain tween calls quietly do nothing when that
 * fails, while the sequence builders throw. Settings are written straight into the core, whereas
 * restarting, seeking, completing, killing and nesting are passed to the TweenServer. A sequence
 * has to be assembled before it starts, since its items are placed by times fixed at that point.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenServer.h"

namespace engine {

using tween_detail::Core;
using tween_detail::SequenceCore;
using tween_detail::SequenceItem;

// The order of the checks matters: the anchor must report the server alive before the raw server
// pointer is followed. A default-constructed handle stops at the first test. The generation keeps
// an old handle from matching a newer tween in the same slot.
Core* Tween::core() const {
    if (_server == nullptr || !_serverAlive || !_serverAlive->alive) {
        return nullptr;
    }
    return _server->Resolve(_slot, _generation);
}

bool Tween::IsActive() const {
    return core() != nullptr;
}

bool Tween::IsPlaying() const {
    const Core* c = core();
    if (c == nullptr) {
        return false;
    }
    // Climbs to the outermost sequence, because that one decides whether time advances. A nested
    // tween thus counts as playing while its root runs, even before its own turn or after it.
    for (; c->parent != nullptr; c = c->parent) {
    }
    return c->playing && !c->complete;
}

bool Tween::IsComplete() const {
    const Core* c = core();
    return c != nullptr && c->complete;
}

bool Tween::IsNested() const {
    const Core* c = core();
    return c != nullptr && c->parent != nullptr;
}

float Tween::Duration(bool includeLoops) const {
    const Core* c = core();
    if (c == nullptr) {
        return 0.0F;
    }
    return includeLoops ? static_cast<float>(c->Full()) : c->duration;
}

float Tween::Elapsed() const {
    const Core* c = core();
    return c == nullptr ? 0.0F : static_cast<float>(c->position);
}

float Tween::Delay() const {
    const Core* c = core();
    return c == nullptr ? 0.0F : c->delay;
}

int Tween::Loops() const {
    const Core* c = core();
    return c == nullptr ? 0 : c->loops;
}

int Tween::CompletedLoops() const {
    const Core* c = core();
    return c == nullptr ? 0 : c->completedLoops;
}

// Timing is fixed once the tween plays in a sequence (the sequence placed it by that timing).
namespace {
// Null also stands for a locked tween, so setters that use this skip the change without any error,
// just as they do for a killed one.
Core* Unlocked(Core* c) {
    return c != nullptr && c->parent == nullptr && !c->started ? c : nullptr;
}
}  // namespace

// Choosing a named ease discards a custom curve set earlier. The overload taking a curve leaves
// the named ease and its parameters stored.
Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    if (Core* c = core()) {
        c->ease = ease;
        c->overshoot = overshoot;
        c->period = period;
        c->curve = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
    if (Core* c = core()) {
        c->curve = std::move(curve);
    }
    return *this;
}

// Tests only for nesting, so unlike SetLoops it still takes effect on a tween that has started.
// Negative, infinite and NaN delays become 0.
Tween& Tween::SetDelay(float seconds) {
    if (Core* c = core(); c != nullptr && c->parent == nullptr) {
        c->delay = std::isfinite(seconds) ? std::max(seconds, 0.0F) : 0.0F;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Core* c = Unlocked(core())) {
        // Any negative count becomes -1, and 0 is raised to 1: -5 gives -1, 0 gives 1, 3 stays 3.
        c->loops = loops < 0 ? -1 : std::max(loops, 1);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (Core* c = core()) {
        c->unscaled = unscaled;
    }
    return *this;
}

// Sets both properties. Since unscaled defaults to false, calling this with just a phase after
// SetUpdate(true) returns the tween to scaled time; the overload above leaves the phase alone.
Tween& Tween::SetUpdate(UpdateType type, bool unscaled) {
    if (Core* c = core()) {
        c->update = type;
        c->unscaled = unscaled;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (Core* c = core()) {
        c->autoKill = autoKill;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (Core* c = Unlocked(core())) {
        c->relative = relative;
    }
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (Core* c = core()) {
        c->target = target;
    }
    return *this;
}

Tween& Tween::SetLink(const Object& owner) {
    if (Core* c = core()) {
        // Holds the owner's anchor and not a reference to the owner, so the check for its
        // destruction does not touch the dead object. The target is merely an address to compare.
        c->link = owner.anchor();
        if (c->target == nullptr) {
            c->target = &owner;
        }
    }
    return *this;
}

// Each event has one slot, so a second call replaces the earlier callback and does not add to it.
#define VARNOLT_TWEEN_CALLBACK(Name, member)             \
    Tween& Tween::Name(std::function<void()> callback) { \
        if (Core* c = core()) {                          \
            c->member = std::move(callback);             \
        }                                                \
        return *this;                                    \
    }
VARNOLT_TWEEN_CALLBACK(OnStart, onStart)
VARNOLT_TWEEN_CALLBACK(OnUpdate, onUpdate)
VARNOLT_TWEEN_CALLBACK(OnStepComplete, onStepComplete)
VARNOLT_TWEEN_CALLBACK(OnComplete, onComplete)
VARNOLT_TWEEN_CALLBACK(OnKill, onKill)
#undef VARNOLT_TWEEN_CALLBACK

void Tween::Play() {
    // A completed tween is refused, so playing it again takes a Restart.
    if (Core* c = core(); c != nullptr && c->parent == nullptr && !c->complete) {
        c->playing = true;
    }
}

void Tween::Pause() {
    if (Core* c = core(); c != nullptr && c->parent == nullptr) {
        c->playing = false;
    }
}

// Restart and Rewind share one server call; the last flag says whether the tween runs afterwards.
void Tween::Restart(bool includeDelay) {
    if (Core* c = core()) {
        _server->RestartCore(*c, includeDelay, true);
    }
}

void Tween::Rewind(bool includeDelay) {
    if (Core* c = core()) {
        _server->RestartCore(*c, includeDelay, false);
    }
}

void Tween::Goto(float seconds, bool andPlay) {
    if (Core* c = core()) {
        _server->GotoCore(*c, seconds, andPlay);
    }
}

void Tween::Complete() {
    if (Core* c = core()) {
        _server->CompleteCore(*c);
    }
}

void Tween::Kill(bool complete) {
    if (Core* c = core()) {
        _server->KillCore(*c, complete);
    }
}

// ---- sequences ------------------------------------------------------------------------------

namespace {
// Throws for a killed sequence and also for a default-constructed handle. The cast is unchecked
// and relies on a Sequence handle referring only to a SequenceCore.
SequenceCore& AsSequence(Core* c) {
    if (c == nullptr) {
        throw std::logic_error("the sequence has been killed");
    }
    return static_cast<SequenceCore&>(*c);
}

Core& Child(Core* resolved) {
    if (resolved == nullptr) {
        throw std::invalid_argument("the tween given to the sequence does not exist");
    }
    return *resolved;
}

void RequireOpen(const SequenceCore& s) {
    if (s.started) {
        throw std::logic_error("a sequence that has started cannot change");
    }
}

// Moves every item by the same amount, so the list stays sorted by start. Shifting by 2 turns an
// item at 1 to 3 into one at 3 to 5 and lengthens the sequence by 2.
void Shift(SequenceCore& s, double by) {
    for (SequenceItem& item : s.items) {
        item.start += by;
        item.end += by;
    }
    s.lastStart += by;
    s.duration += static_cast<float>(by);
}

double SaneTime(float seconds) {
    return std::isfinite(seconds) ? std::max(static_cast<double>(seconds), 0.0) : 0.0;
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    SequenceCore& s = AsSequence(core());
    _server->Nest(s, Child(tween.core()), s.duration);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    SequenceCore& s = AsSequence(core());
    _server->Nest(s, Child(tween.core()), s.lastStart);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    SequenceCore& s = AsSequence(core());
    _server->Nest(s, Child(tween.core()), SaneTime(atSeconds));
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    SequenceCore& s = AsSequence(core());
    Core& child = Child(tween.core());
    // Both checks come before the shift, so a missing child or a started sequence throws while the
    // timeline is still unchanged.
    RequireOpen(s);
    // An endless child has no finite span, so room is made for its delay and a single loop: delay
    // 0.5 and duration 2 shift the rest by 2.5.
    const double span = child.loops < 0 ? child.delay + child.duration : child.Span();
    Shift(s, span);
    _server->Nest(s, child, 0.0);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    SequenceCore& s = AsSequence(core());
    RequireOpen(s);
    // Taken before the duration grows, so a following Join starts together with the interval. With
    // a duration of 2 and an interval of 1, Join places at 2 and Append at 3.
    s.lastStart = s.duration;
    s.duration += static_cast<float>(SaneTime(seconds));
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    SequenceCore& s = AsSequence(core());
    RequireOpen(s);
    Shift(s, SaneTime(seconds));
    // Must follow the shift, which moved this value too; a Join after it now starts at 0, beside
    // the interval.
    s.lastStart = 0.0;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    SequenceCore& s = AsSequence(core());
    return InsertCallback(s.duration, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    SequenceCore& s = AsSequence(core());
    RequireOpen(s);
    SequenceItem item;
    item.start = SaneTime(atSeconds);
    item.end = item.start;
    item.callback = std::move(callback);
    const double start = item.start;
    // Searching for the first later start puts the callback behind items with an equal start, so
    // callbacks added for the same time keep the order in which they were added.
    auto at = std::upper_bound(s.items.begin(), s.items.end(), start,
                               [](double t, const SequenceItem& i) { return t < i.start; });
    s.items.insert(at, std::move(item));
    // A callback past the end extends the sequence to reach it. lastStart is left alone, so a
    // later Join still lines up with the item placed before the callback.
    s.duration = std::max(s.duration, static_cast<float>(start));
    return *this;
}

}  // namespace engine
