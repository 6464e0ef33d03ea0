#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

// A named node of a scene: an active flag, a layer, a tag, a transform, components and the
// children it owns. Created and destroyed through its World.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *_world; }
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    int layer() const { return _layer; }
    // 0-31; anything else throws std::out_of_range.
    void SetLayer(int layer);
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    // The scene of this object's root.
    Scene* scene() const;
    GameObject* parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    bool IsDestroying() const { return _destroyQueued; }
    // Whether searches of the world for objects of a type (World::FindObjectsOfType, even with
    // inactive ones) walk this object and what is below it. Templates' prototypes are kept
    // out: they are a loader's stock, not part of the game, and never run. Keep an object out
    // before anything is put below it: components added there are left out of the per-frame
    // hook lists for good.
    bool searchable() const { return _searchable; }
    void KeepOutOfSearches() { _searchable = false; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->SetHooks(Component::HooksOf<T>());
        return static_cast<T&>(AddComponent(std::move(component)));
    }
    // Attaches a component built elsewhere (the template loader). Its lifecycle starts at once
    // when this object is active in the hierarchy.
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyQueued) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyQueued) {
                out.push_back(t);
            }
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : _children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        GetComponents(out);
        for (const auto& child : _children) {
            child->GetComponentsInChildren(out, includeInactive);
        }
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->_parent) {
            if (T* found = o->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

private:
    friend class Transform;
    friend class World;

    void RefreshActiveInHierarchy();

    World* _world;
    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyQueued = false;
    bool _searchable = true;
    int _layer = 0;
    std::string _tag = "Untagged";
    Transform _transform;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace engine
