#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class TypeBuilder;
}  // namespace engine

namespace game {

class DudeView;

// A volume by the track with spectators: the first racer to enter it has every spectator
// turn to face it and cheer after a short random wait (each its own, under a second). It fires
// once; later racers change nothing. The waits come from a generator of its own, so the
// spectators never disturb the draws of the race.
class DudeTrigger : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool isFired() const { return _isFired; }
    const std::vector<engine::Ref<DudeView>>& dudes() const { return _dudes; }

private:
    std::vector<engine::Ref<DudeView>> _dudes;
    bool _isFired = false;
    uint32_t _seed = 1;
    engine::Random _random;
    // Per dude, the seconds left before it cheers; below 0 once it has (or before the
    // trigger fires). Sized once, so a race's frames allocate nothing here.
    std::vector<float> _cheerIn;
    int _waiting = 0;
};

}  // namespace game
