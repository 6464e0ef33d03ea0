#pragma once

#include <string>
#include <vector>

#include "engine/resources/BindContext.h"
#include "engine/resources/Template.h"

namespace engine {

class GameObject;
class Resources;
class Scene;
class Transform;
class World;

// Builds live objects from templates: creates the tree, adds and binds components, applies the
// overrides of nested instances, then resolves child-path references. Everything is built
// under an inactive root, so no component sees a half-built object.
class TemplateInstantiator {
public:
    TemplateInstantiator(World& world, Resources& resources);

    // The root comes back inactive; the caller activates it (or keeps it as a prototype).
    GameObject& Build(const Template& tpl, Transform* parent, Scene* scene);
    // Builds every object of a scene template into scene; they come back inactive, in order.
    std::vector<GameObject*> BuildScene(const Template& tpl, Scene& scene);

    // The active flag the template gives its root (the root is built inactive).
    bool RootActive(const GameObject& root) const;

private:
    GameObject& BuildTemplate(const Template& tpl, Transform* parent, Scene* scene,
                              const std::string& parentPath);
    GameObject& Create(const std::string& name, Transform* parent, Scene* scene);
    void ApplyNode(const nlohmann::json& node, GameObject& object, const Template& tpl,
                   const std::string& parentPath, bool isInstance);
    void ApplyChildren(const nlohmann::json& children, GameObject& object, const Template& tpl,
                       const std::string& path);
    void ApplyTransform(const nlohmann::json& j, GameObject& object);
    void ApplyComponent(const nlohmann::json& entry, GameObject& object, bool patchExisting);
    void ApplyOverrides(const nlohmann::json& overrides, GameObject& object, const Template& tpl,
                        const std::string& path);
    const Template& Lookup(const nlohmann::json& instance);
    void ResolveReferences(Scene* scene);
    void Reset();
    [[noreturn]] void Fail(const std::string& problem) const;

    World& _world;
    Resources& _resources;
    BindContext _ctx;
    std::vector<const Template*> _stack;
    std::vector<GameObject*> _roots;
    std::vector<bool> _rootActive;
    bool _nextIsRoot = false;
};

}  // namespace engine
