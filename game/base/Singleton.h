#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

// Base of a component placed in a scene that others reach through T::Instance(). The first
// access finds it among the loaded scenes and keeps its object across scene unloading; it never
// creates one.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (!_instance) {
            engine::World* world = engine::World::CurrentOrNull();
            T* found = world != nullptr ? world->FindObjectOfType<T>() : nullptr;
            _instance = found;
            if (found != nullptr) {
                world->DontDestroyOnLoad(found->gameObject());
            }
        }
        return _instance.get();
    }

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace game
