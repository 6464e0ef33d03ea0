#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Server.h"
#include "engine/tween/Tween.h"

namespace engine {

class World;

namespace tween_detail {
struct Core;
struct SequenceCore;
}  // namespace tween_detail

// Plays every tween of a world. Normal tweens advance after the routines (OnUpdate), late ones
// after the components' late updates (OnLateUpdate); each by the scaled frame time, or by the
// real one when set unscaled. A new tween plays from the next advance of its phase, and reads
// its start value when its delay is over. Once tweens exist, advancing them allocates nothing.
// Callbacks run on the main thread; an exception escaping one is logged and play goes on.
class TweenServer : public Server {
public:
    explicit TweenServer(World& world);
    ~TweenServer() override;
    TweenServer(const TweenServer&) = delete;
    TweenServer& operator=(const TweenServer&) = delete;
    ServerStage stage() const override { return ServerStage::Tweens; }

    // The world's tween server; throws std::logic_error when none was added.
    static TweenServer& Of(World& world);

    void OnUpdate(World& world) override;
    void OnLateUpdate(World& world) override;

    // Value tweens from the getter's value (read when the tween starts) to end.
    Tween To(std::function<float()> getter, std::function<void(const float&)> setter, float end,
             float duration);
    Tween To(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, const Vec2& end,
             float duration);
    Tween To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& end,
             float duration);
    Tween To(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter, const Vec4& end,
             float duration);
    // Value tweens between two given values (a fill from 0 to 1, a step function over t).
    Tween FromTo(std::function<void(const float&)> setter, float from, float to, float duration);
    Tween FromTo(std::function<void(const Vec2&)> setter, const Vec2& from, const Vec2& to,
                 float duration);
    Tween FromTo(std::function<void(const Vec3&)> setter, const Vec3& from, const Vec3& to,
                 float duration);
    Tween FromTo(std::function<void(const Vec4&)> setter, const Vec4& from, const Vec4& to,
                 float duration);

    // A rotation to the Euler angles endEuler (degrees), or by them for the Add modes.
    Tween Rotate(std::function<Quat()> getter, std::function<void(const Quat&)> setter,
                 const Vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);

    // A punch: the value is knocked by punch and oscillates back to where it was. vibrato is
    // the number of oscillations; elasticity (0..1) how far it swings past the start.
    Tween Punch(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
                const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0F);
    // A shake: random offsets within strength on each axis, vibrato changes of direction per
    // second, each turning by up to randomness degrees from the opposite of the last one;
    // back at the start at the end. fadeOut shrinks the offsets towards the end. The offsets
    // come from shakeRandom(), so an effect never changes what the game's own generator
    // (World::random) gives next.
    Tween Shake(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
                const Vec3& strength, float duration, int vibrato = 10, float randomness = 90.0F,
                bool fadeOut = true);
    // A jump to end: the value moves to end over the duration while its height rises by
    // jumpPower and falls back, numJumps times. Generic over the setter, so a rigid body can be
    // moved through its own.
    Tween Jump(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
               const Vec3& end, float jumpPower, int numJumps, float duration);

    Sequence CreateSequence();

    // The generator shakes draw from; seed it to replay an effect.
    Random& shakeRandom() { return _shakeRandom; }

    // Kills the playing (not nested) tweens whose target is target; returns how many.
    int KillTweensOf(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    // Tweens that exist, nested ones included.
    size_t tweenCount() const;

private:
    // Kills every live tween that matches; the two public kill calls differ only in the test.
    int KillWhere(const std::function<bool(const tween_detail::Core&)>& matches, bool complete);

    friend class Tween;
    friend class Sequence;

    struct Slot {
        std::unique_ptr<tween_detail::Core> core;
        uint32_t generation = 0;
    };

    template <class C>
    std::unique_ptr<tween_detail::Core> Reuse();
    template <class C>
    C& Create(float duration);
    template <class T>
    Tween MakeValue(std::function<T()> getter, std::function<void(const T&)> setter, const T& from,
                    const T& to, bool hasFrom, float duration);
    Tween HandleOf(const tween_detail::Core& core);
    tween_detail::Core* Resolve(uint32_t slot, uint32_t generation) const;

    void Advance(UpdateType phase, float scaledDelta, float unscaledDelta);
    void Advance(tween_detail::Core& core, float delta);
    void MoveTo(tween_detail::Core& core, double position, bool silent, bool backward = false);
    void Show(tween_detail::Core& core, int loop, double local, bool forward, bool silent);
    void ShowTimeline(tween_detail::SequenceCore& sequence, double time, bool silent);
    void PlaceChild(tween_detail::Core& child, double local, bool silent);
    void PlaceChildAtEnd(tween_detail::Core& child, bool silent);
    float Eased(const tween_detail::Core& core, float fraction) const;
    void Fire(const std::function<void()>& callback, const char* what);

    void KillCore(tween_detail::Core& core, bool complete);
    void CompleteCore(tween_detail::Core& core);
    void RestartCore(tween_detail::Core& core, bool includeDelay, bool play);
    void GotoCore(tween_detail::Core& core, double position, bool play);
    void Nest(tween_detail::SequenceCore& sequence, tween_detail::Core& child, double start);
    void Release(tween_detail::Core& core);
    void Collect();

    World& _world;
    Random _shakeRandom;
    std::shared_ptr<Anchor> _alive = std::make_shared<Anchor>();
    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    std::vector<tween_detail::Core*> _playing;  // top-level tweens, in creation order
    // Released tweens, ready to be built anew in place; at most kMaxSpares.
    static constexpr size_t kMaxSpares = 64;
    std::vector<std::unique_ptr<tween_detail::Core>> _spares;
    int _advancing = 0;  // inside an advance: releases wait
    bool _needsCollect = false;
};

}  // namespace engine
