#pragma once

#include <mutex>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/base/TypeName.h"

namespace game {

// Base of a component that creates itself on first access: an object named after the type plus
// " (singleton)", kept across scene unloading. Each world has its own, made at most once per
// world (again only if that object was destroyed).
template <class T>
class LazySingleton : public engine::Component {
public:
    // Reaching the instance from inside its own creation (T's OnCreate, say) raises
    // std::logic_error: there is no instance to give yet, and waiting would never end.
    static T* Instance() {
        std::lock_guard lock(Mutex());
        engine::World& world = engine::World::Current();
        Slot& slot = world.Local<Slot>();
        if (!slot.instance) {
            if (slot.creating) {
                throw std::logic_error(ShortTypeName(typeid(T)) +
                                       ".Instance reached while it is being created");
            }
            slot.creating = true;
            try {
                slot.instance = CreateSingleton(world);
            } catch (...) {
                slot.creating = false;
                throw;
            }
            slot.creating = false;
        }
        return slot.instance.get();
    }

private:
    struct Slot {
        engine::Ref<T> instance;
        bool creating = false;
    };

    static T* CreateSingleton(engine::World& world) {
        engine::GameObject& object =
            world.CreateGameObject(ShortTypeName(typeid(T)) + " (singleton)");
        world.DontDestroyOnLoad(object);
        return &object.AddComponent<T>();
    }

    // One lock for every world, so that two threads reaching the first access at once create
    // one instance. Recursive, so that a re-entry from the creating thread reaches the check
    // above instead of hanging.
    static std::recursive_mutex& Mutex() {
        static std::recursive_mutex mutex;
        return mutex;
    }
};

}  // namespace game
