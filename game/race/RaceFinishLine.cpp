#include "game/race/RaceFinishLine.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/race/Character.h"

namespace game {

void RaceFinishLine::OnCreate() {
    // Room for both racers of a race, so that crossing allocates nothing mid-race.
    _crossed.reserve(2);
}

void RaceFinishLine::OnTriggerEnter(engine::Collider& other) {
    Character* racer = other.gameObject().GetComponent<Character>();
    if (racer == nullptr || std::find(_crossed.begin(), _crossed.end(), racer) != _crossed.end()) {
        return;
    }
    _crossed.push_back(racer);
    OnCrossed.Raise(*racer);
}

}  // namespace game
