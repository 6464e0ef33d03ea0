#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

// Base of a component placed in a scene that others reach through T::Instance(). The first
// access in a world finds it among that world's loaded scenes and keeps its object across scene
// unloading; it never creates one. Each world keeps its own: a world made while another lives
// (a test, a tool) never sees the other's object.
template <class T>
class Singleton : public engine::Component {
public:
    // None while no world runs or the current world has no T.
    static T* Instance() {
        engine::World* world = engine::World::CurrentOrNull();
        if (world == nullptr) {
            return nullptr;
        }
        engine::Ref<T>& instance = world->Local<Slot>().instance;
        if (!instance) {
            T* found = world->FindObjectOfType<T>();
            instance = found;
            if (found != nullptr) {
                world->DontDestroyOnLoad(found->gameObject());
            }
        }
        return instance.get();
    }

private:
    struct Slot {
        engine::Ref<T> instance;
    };
};

}  // namespace game
