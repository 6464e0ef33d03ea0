/*
 * Passes a component's questions and routines on to its game object and world, and keeps its
 * enabled flag and hook masks. A hook bit moves between _hooks and _restingHooks, and the world is
 * told when its frame passes are affected.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return _gameObject->transform();
}

World& Component::world() const {
    return _gameObject->world();
}

const Time& Component::time() const {
    return world().time();
}

const std::string& Component::name() const {
    return _gameObject->name();
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject->activeInHierarchy();
}

void Component::RestHooks(uint8_t hooks) {
    // Only hooks now in use can rest: asking for 3 with _hooks at 1 moves just bit 1, so waking
    // never adds a hook the component lacked.
    const auto resting = static_cast<uint8_t>(_hooks & hooks);
    if (resting == 0) {
        return;
    }
    _hooks = static_cast<uint8_t>(_hooks & ~resting);
    _restingHooks = static_cast<uint8_t>(_restingHooks | resting);
    // Hooks may be rested before the component is attached, when there is no world to reach.
    if (_gameObject != nullptr) {
        world().UnlistHooks(*this, resting);
    }
}

void Component::WakeHooks(uint8_t hooks) {
    const auto waking = static_cast<uint8_t>(_restingHooks & hooks);
    if (waking == 0) {
        return;
    }
    _restingHooks = static_cast<uint8_t>(_restingHooks & ~waking);
    _hooks = static_cast<uint8_t>(_hooks | waking);
    if (_gameObject != nullptr && _listed) {
        world()._wokenHooks.emplace_back(this);
    }
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // Before creation or under an inactive object, only the flag changes.
    if (!_created || !_gameObject->activeInHierarchy()) {
        return;
    }
    if (enabled) {
        world().EnableComponent(*this);
    } else {
        world().DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    world().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    world().StopRoutinesOf(*this);
}

}  // namespace engine
