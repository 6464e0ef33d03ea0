#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenServer;
namespace tween_detail {
struct Core;
}

// How a tween plays its loops: from the start again, back and forth, or onward from where the
// previous loop ended (values only; a sequence treats it as Restart).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// Which frame phase advances a tween: with the frame updates or after the late updates.
enum class UpdateType : uint8_t { Normal, Late };

// How a rotation tween turns. Fast takes the shortest path to the end orientation. FullTurn
// interpolates the Euler angles themselves, so a turn of 360 degrees is a whole revolution and
// not a null rotation. The Add modes rotate by the given angles about the world or the local
// axes, on top of the starting orientation.
enum class RotateMode : uint8_t { Fast, FullTurn, WorldAxisAdd, LocalAxisAdd };

// A weak handle to a tween or a sequence. It never keeps the tween alive: once the tween is
// killed (or completes and kills itself) every read answers as for no tween and every control
// call does nothing. Setters return the handle so calls chain:
//   tweens.To(get, set, 1.0F, 0.5F).SetEase(Ease::OutQuad).SetDelay(0.1F).OnComplete(done);
// A tween nested in a sequence is played by the sequence: its own play controls do nothing,
// and settings that change its timing are locked.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;  // exists and is not killed
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsNested() const;
    // Seconds of one loop, or of all loops (infinite for endless ones); delays not included.
    float Duration(bool includeLoops = true) const;
    // Seconds played since the delay ended, loops included.
    float Elapsed() const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;

    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0.0F);
    // A custom curve over 0..1 (an animation curve from a template, ...).
    Tween& SetEase(std::function<float(float)> curve);
    Tween& SetDelay(float seconds);
    // loops counts plays: 1 plays once, -1 loops for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Unscaled tweens advance by the real frame time and ignore the time scale.
    Tween& SetUpdate(bool unscaled);
    Tween& SetUpdate(UpdateType type, bool unscaled = false);
    // On by default: a completed tween kills itself. Off keeps it for Restart.
    Tween& SetAutoKill(bool autoKill);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // The id that KillTweensOf finds this tween by.
    Tween& SetTarget(const void* target);
    // Kills the tween once owner is destroyed (so it never writes to a dead object). Also makes
    // owner the target when none is set.
    Tween& SetLink(const Object& owner);

    Tween& OnStart(std::function<void()> callback);         // first play after the delay
    Tween& OnUpdate(std::function<void()> callback);        // every update
    Tween& OnStepComplete(std::function<void()> callback);  // every loop's end
    Tween& OnComplete(std::function<void()> callback);      // the last loop's end
    Tween& OnKill(std::function<void()> callback);          // removed, for whatever reason

    void Play();
    void Pause();
    // Back to the start (values put back) and playing again.
    void Restart(bool includeDelay = true);
    // Back to the start, paused.
    void Rewind(bool includeDelay = true);
    // To a time after the delay (loops included), firing what lies between when moving on.
    void Goto(float seconds, bool andPlay = false);
    // To the end at once, with its callbacks; nothing for endless loops.
    void Complete();
    // Removes the tween; with complete it first goes to its end (OnComplete fires).
    void Kill(bool complete = false);

    friend bool operator==(const Tween& a, const Tween& b) {
        return a._server == b._server && a._slot == b._slot && a._generation == b._generation;
    }

protected:
    friend class TweenServer;
    friend class Sequence;
    Tween(TweenServer* server, std::shared_ptr<const Anchor> serverAlive, uint32_t slot,
          uint32_t generation)
        : _server(server),
          _serverAlive(std::move(serverAlive)),
          _slot(slot),
          _generation(generation) {}
    tween_detail::Core* core() const;

    TweenServer* _server = nullptr;
    std::shared_ptr<const Anchor> _serverAlive;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

// A timeline of tweens and callbacks played as one tween. Tweens given to a sequence must not
// have started; from then on the sequence plays them. Append places at the end, Join beside
// the last placed item, Insert at a time. Its easing bends the whole timeline.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    friend class TweenServer;
    using Tween::Tween;
};

}  // namespace engine
