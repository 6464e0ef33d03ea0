#include "engine/core/GameObject.h"

#include <stdexcept>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : _world(&world), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() {
    // Children first, then components, so no component outlives the object it points at.
    _children.clear();
    _components.clear();
}

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->_parent != nullptr) {
        o = o->_parent;
    }
    return o->_scene;
}

void GameObject::SetLayer(int layer) {
    // Wrapping a bad number into range would put the object on some unrelated layer, where ray
    // masks and cameras silently treat it wrongly.
    if (layer < 0 || layer >= Layers::kCount) {
        throw std::out_of_range("layer " + std::to_string(layer) + " of " + _name +
                                " is outside 0-" + std::to_string(Layers::kCount - 1));
    }
    if (_layer != layer) {
        _layer = layer;
        ++_world->_layerChanges;
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const bool parentActive = _parent == nullptr || _parent->_activeInHierarchy;
    const bool now = _activeSelf && parentActive;
    if (now == _activeInHierarchy) {
        return;
    }
    if (now) {
        _world->ActivateTree(*this);
    } else {
        _world->DeactivateTree(*this);
    }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref._gameObject = this;
    _components.push_back(std::move(component));
    _world->OnComponentAdded(ref);
    return ref;
}

}  // namespace engine
