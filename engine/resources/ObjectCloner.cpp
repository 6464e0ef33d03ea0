/*
 * Copies a live object tree in two passes. The first lists the source tree, then creates objects
 * and components while recording in the CopyContext which copy belongs to which source. The
 * second, after the context is sealed, copies registered fields, by which time references can be
 * remapped in either direction within the tree. The root stays inactive until both passes are
 * done, and a failure during copying destroys it. The node and component lists are reused between
 * calls, so one cloner handles one Clone at a time.
 */
#include "engine/resources/ObjectCloner.h"

#include <stdexcept>
#include <string>
#include <typeindex>

#include "engine/core/TypeNames.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

namespace {

// Walks up through the parents, prepending each name, which gives text such as "Panel/Row/Icon"
// for error messages.
std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* o = object.parent(); o != nullptr; o = o->parent()) {
        path = o->name() + "/" + path;
    }
    return path;
}

}  // namespace

GameObject& ObjectCloner::Clone(const GameObject& source, Transform* parent) {
    // The whole source tree is listed before anything is made, so a copy placed inside its
    // own source is not copied again.
    _nodes.clear();
    _components.clear();
    _ctx.Clear();
    Collect(source, -1);
    // Room for the object and two components per node; a subtree with more simply makes the list
    // grow.
    _ctx.Reserve(_nodes.size() * 3);

    std::vector<GameObject*> copies;
    copies.reserve(_nodes.size());
    GameObject& root = CreateObject(_nodes.front(), nullptr, parent);
    copies.push_back(&root);
    try {
        CopyComponents(source, root);
        for (size_t i = 1; i < _nodes.size(); ++i) {
            // Nodes are in parent-first order, so the parent's copy already exists. For A with
            // children B and C, and D under B, the list is A(-1), B(0), D(1), C(0), and D finds
            // its parent at copies[1].
            GameObject& copy =
                CreateObject(_nodes[i], copies[static_cast<size_t>(_nodes[i].parent)], nullptr);
            copies.push_back(&copy);
            CopyComponents(*_nodes[i].source, copy);
        }
        // Fields wait until here because a component on the first object may refer to one on the
        // last, whose copy didn't exist while the first was being made.
        _ctx.Seal();
        for (const ComponentCopy& c : _components) {
            for (const FieldInfo& field : c.info->fields) {
                field.copy(c.from, c.to, _ctx);
            }
        }
    } catch (...) {
        // The other copies hang below the root, so destroying it takes the half-built tree with
        // them.
        root.world().DestroyImmediate(root);
        throw;
    }
    root.SetActive(source.activeSelf());
    return root;
}

void ObjectCloner::Collect(const GameObject& object, int parent) {
    // The index is taken before the push, so it is this object's own position, which its children
    // then store as their parent.
    const int index = static_cast<int>(_nodes.size());
    _nodes.push_back(Node{&object, parent});
    for (const auto& child : object.children()) {
        if (child->IsDestroying()) {
            ForgetQueued(*child);
        } else {
            Collect(*child, index);
        }
    }
}

// Records the whole queued branch, descendants included. Without these entries Remap would treat
// the objects as lying outside the subtree and leave the copy pointing at something about to be
// destroyed.
void ObjectCloner::ForgetQueued(const GameObject& object) {
    _ctx.Add(object, nullptr);
    for (const auto& c : object.components()) {
        _ctx.Add(*c, nullptr);
    }
    for (const auto& child : object.children()) {
        ForgetQueued(*child);
    }
}

GameObject& ObjectCloner::CreateObject(const Node& node, GameObject* parent,
                                       Transform* rootParent) {
    const GameObject& source = *node.source;
    World& world = source.world();
    const Transform& from = source.transform();
    GameObject* copy = nullptr;
    // parent is set for inner nodes and null for the root; rootParent matters for the root alone
    // and may itself be null.
    if (parent != nullptr) {
        copy = &world.CreateGameObject(source.name(), &parent->transform());
        copy->SetActive(source.activeSelf());  // the inactive root keeps everything asleep
        copy->transform().SetLocalPosition(from.localPosition());
        copy->transform().SetLocalRotation(from.localRotation());
    } else {
        copy = &world.CreateGameObject(source.name(), rootParent);
        copy->SetActive(false);  // nothing starts before the whole copy is bound
        // With no parent, local values would lose the offset of the source's own parents, so the
        // world placement is used.
        const bool local = rootParent != nullptr;
        copy->transform().SetLocalPosition(local ? from.localPosition() : from.position());
        copy->transform().SetLocalRotation(local ? from.localRotation() : from.rotation());
    }
    copy->transform().SetLocalScale(from.localScale());
    copy->SetLayer(source.layer());
    copy->SetTag(source.tag());
    _ctx.Add(source, copy);
    return *copy;
}

void ObjectCloner::CopyComponents(const GameObject& source, GameObject& copy) {
    for (const auto& c : source.components()) {
        if (c->IsDestroying()) {
            _ctx.Add(*c, nullptr);
            continue;
        }
        const Component& from = *c;
        const TypeInfo* info = InfoOf(from);
        if (info == nullptr || !info->isComponent()) {
            throw std::logic_error("Cannot copy '" + PathOf(source) + "': its component " +
                                   DemangledName(typeid(from)) + " is not a registered type");
        }
        std::unique_ptr<Component> made = info->create();
        // Set before the component joins the object, so it is attached with the source's flag
        // already in place.
        made->SetEnabled(from.enabled());
        Component& to = copy.AddComponent(std::move(made));
        _ctx.Add(from, &to);
        _components.push_back(ComponentCopy{&from, &to, info});
    }
}

const TypeInfo* ObjectCloner::InfoOf(const Component& component) {
    const std::type_info& type = typeid(component);
    // One type has one type_info within a program, so its address almost always finds it; the
    // comparison of names (a string compare for every type passed over) is only the fallback.
    for (const auto& [known, info] : _infos) {
        if (known == &type) {
            return info;
        }
    }
    for (const auto& [known, info] : _infos) {
        if (*known == type) {
            return info;
        }
    }
    const TypeInfo* info = _registry.Find(std::type_index(type));
    // A failed lookup is stored as null too. Entries outlive a single Clone, so the registry's
    // TypeInfo pointers must stay valid as long as this cloner.
    _infos.emplace_back(&type, info);
    return info;
}

}  // namespace engine
