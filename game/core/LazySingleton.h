#pragma once

#include <mutex>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/core/TypeName.h"

namespace game {

// Base of a component that creates itself on first access: an object named after the type plus
// " (singleton)", kept across scene unloading. Made again only if that object was destroyed
// (a new world in a test, say).
template <class T>
class LazySingleton : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard lock(_mutex);
        if (!_instance) {
            _instance = CreateSingleton();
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
    static inline std::mutex _mutex;
};

}  // namespace game
