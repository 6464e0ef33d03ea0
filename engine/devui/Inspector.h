#pragma once

#include <array>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class TypeRegistry;
class World;

// The world inspector window: every scene with its object tree, and the selected object's
// active flag, layer, transform and components with the fields their types describe, all
// editable while the game runs.
//
// "Find" narrows the tree to objects whose name or tag holds the text (any case) and Enter
// there selects the first object called or tagged so, else the first of them; "Fields" narrows the
// selected object's fields the same way. The find box takes the keyboard when the window first
// shows, and Tab goes on from it to the fields filter and then from field to field.
class Inspector {
public:
    static constexpr const char* kWindowName = "Inspector";

    explicit Inspector(const TypeRegistry& registry) : _registry(registry) {}

    void Draw(World& world, bool* open);
    GameObject* selected() const { return _selected.get(); }

private:
    bool Matches(const GameObject& object) const;
    bool SubtreeMatches(const GameObject& object) const;
    bool FieldMatches(const std::string& name) const;
    GameObject* FirstMatch(World& world) const;
    bool IsCalled(const GameObject& object) const;
    GameObject* FirstMatchIn(const GameObject& object, bool exact) const;

    void DrawFind(World& world);
    void DrawScene(Scene& scene, const char* label);
    void DrawNode(GameObject& object);
    void DrawSelected(World& world, GameObject& object);
    void DrawTransform(GameObject& object);
    void DrawComponent(Component& component, size_t index);

    const TypeRegistry& _registry;
    std::array<char, 128> _find{};
    std::array<char, 64> _fields{};
    Ref<GameObject> _selected;
    bool _focusFind = true;
};

}  // namespace engine
