#pragma once

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/resources/CopyContext.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class TypeRegistry;
struct TypeInfo;

// Copies an object with its whole subtree, straight from the live objects: every object's
// name, active flag, layer, tag and placement, and every component with its enabled flag and
// its registered fields. A reference into the copied subtree points at the copy; a reference
// to anything outside it is kept. Objects and components already queued for destruction are
// left out, and references to them read as none in the copy.
//
// As with a template, the copy is built under an inactive root and bound before anything
// starts: OnCreate and OnEnable of the copy run once every field is set.
class ObjectCloner {
public:
    explicit ObjectCloner(const TypeRegistry& registry) : _registry(registry), _ctx(registry) {}

    // The copy, in source's world: under parent with source's local placement, or without
    // one as a root of the active scene at source's world placement. Its active flag is
    // source's own, so an inactive source gives an inactive copy. Throws std::logic_error
    // naming the object when a component's type is not registered; nothing is left of the
    // copy then.
    GameObject& Clone(const GameObject& source, Transform* parent);

private:
    struct Node {
        const GameObject* source;
        int parent;  // index into the nodes, -1 for the root
    };
    struct ComponentCopy {
        const Component* from;
        Component* to;
        const TypeInfo* info;
    };

    void Collect(const GameObject& object, int parent);
    void ForgetQueued(const GameObject& object);
    GameObject& CreateObject(const Node& node, GameObject* parent, Transform* rootParent);
    void CopyComponents(const GameObject& source, GameObject& copy);
    const TypeInfo* InfoOf(const Component& component);

    const TypeRegistry& _registry;
    CopyContext _ctx;
    std::vector<Node> _nodes;
    std::vector<ComponentCopy> _components;
    // The few component types of one subtree, looked up once each.
    std::vector<std::pair<const std::type_info*, const TypeInfo*>> _infos;
};

}  // namespace engine
