#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
class World;
struct Time;

// Which per-frame hooks a component type overrides, so the frame loop only visits those.
enum ComponentHooks : uint8_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
    kHookAll = 7,
};

// Behaviour attached to a game object. Hooks run on the main thread in the world's frame
// order; an exception escaping a hook is logged and the frame goes on.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    // Queued for destruction at the end of the frame: lookups already pass it over.
    bool IsDestroying() const { return _destroyQueued; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component: it runs at once up to its first wait, and
    // stops when the object is destroyed or deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // After a tool (the developer overlay's inspector) wrote registered fields by their address,
    // past any setter: a component that keeps something derived from its fields refreshes it.
    virtual void OnFieldsEdited() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // The hooks a concrete type T overrides, worked out at compile time.
    template <class T>
    static constexpr uint8_t HooksOf() {
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) {
            hooks |= kHookUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) {
            hooks |= kHookLateUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>) {
            hooks |= kHookFixedUpdate;
        }
        return hooks;
    }
    uint8_t hooks() const { return _hooks; }
    void SetHooks(uint8_t hooks) { _hooks = hooks; }
    // Takes this component out of the frame passes of the given hooks until it wakes them: a
    // hook with nothing to do (in a world that shows nothing, or until something arrives) then
    // costs no frame a visit. Safe from inside the hook itself.
    void RestHooks(uint8_t hooks);
    // Puts rested hooks back in their passes from the next pass on, at the place the component
    // had there: a pass runs its components in the order they were added, resting or not.
    void WakeHooks(uint8_t hooks);

private:
    friend class GameObject;
    friend class World;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _created = false;       // OnCreate has run
    bool _enabledState = false;  // OnEnable has run more recently than OnDisable
    bool _started = false;
    bool _startQueued = false;
    bool _destroyQueued = false;
    uint8_t _hooks = kHookAll;         // the hooks it is in the passes of
    uint8_t _restingHooks = 0;         // rested, to be woken
    bool _listed = false;              // has its place in the passes
    uint64_t _listOrder = 0;           // that place: passes run in ascending order
    RoutineTask* _routines = nullptr;  // the head of this component's routines, kept by the world
};

}  // namespace engine

// GetComponent's body needs the whole GameObject, which itself includes this header.
#include "engine/core/GameObject.h"
