#pragma once

#include <mutex>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/base/TypeName.h"

namespace game {

// Base of a component that creates itself on first access: an object named after the type plus
// " (singleton)", kept across scene unloading. Made again only if that object was destroyed
// (a new world in a test, say).
template <class T>
class LazySingleton : public engine::Component {
public:
    // Reaching the instance from inside its own creation (T's OnCreate, say) raises
    // std::logic_error: there is no instance to give yet, and waiting would never end.
    static T* Instance() {
        std::lock_guard lock(_mutex);
        if (!_instance) {
            if (_creating) {
                throw std::logic_error(ShortTypeName(typeid(T)) +
                                       ".Instance reached while it is being created");
            }
            _creating = true;
            try {
                _instance = CreateSingleton();
            } catch (...) {
                _creating = false;
                throw;
            }
            _creating = false;
        }
        return _instance.get();
    }

private:
    static T* CreateSingleton() {
        engine::World& world = engine::World::Current();
        engine::GameObject& object =
            world.CreateGameObject(ShortTypeName(typeid(T)) + " (singleton)");
        world.DontDestroyOnLoad(object);
        return &object.AddComponent<T>();
    }

    static inline engine::Ref<T> _instance;
    // Recursive, so that a re-entry from the creating thread reaches the check above.
    static inline std::recursive_mutex _mutex;
    static inline bool _creating = false;
};

}  // namespace game
