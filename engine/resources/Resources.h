#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Server.h"
#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
class World;

// Resources by path, without extension, under one root folder: templates (".json"), raw bytes
// (".bytes") and any other file kind by extension. Templates are parsed once and kept.
// Scenes are the templates "Scenes/<name>".
class Resources : public Server {
public:
    Resources(std::filesystem::path root, const TypeRegistry& registry);
    ~Resources() override;
    ServerStage stage() const override { return ServerStage::Services; }

    const std::filesystem::path& root() const { return _root; }
    const TypeRegistry& registry() const { return _registry; }

    // The file for path with extension ext (".png"), when there is one. Paths that climb out of
    // the root ("..") or are absolute name nothing.
    std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                  std::string_view ext) const;
    // None when there is no such template; throws TemplateError when the file is not valid JSON.
    const Template* FindTemplate(std::string_view path);
    // Every template in folder and the folders below it, in path order.
    std::vector<const Template*> FindTemplates(std::string_view folder);
    std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path) const;

    // A new live instance of the template, under parent or as a root of the world's active
    // scene. Its lifecycle starts once the whole tree is built and bound. Throws TemplateError.
    GameObject& Instantiate(World& world, const Template& tpl, Transform* parent = nullptr);
    GameObject& Instantiate(World& world, const Template& tpl, Scene& scene);
    // The template's inactive prototype object (built once, never started): what a typed load
    // of a template returns, so a caller can look at its components before instancing it.
    GameObject& Prototype(World& world, const Template& tpl);
    // A new instance of a live object (or of a prototype's child): a copy of its subtree with
    // every registered field, references inside the subtree pointing into the copy. Under
    // parent, or as a root of the world's active scene. Its lifecycle starts once the whole
    // copy is bound. See ObjectCloner.
    GameObject& Clone(const GameObject& source, Transform* parent = nullptr);
    // The template a prototype was built from; none for any other object.
    const Template* SourceOf(const GameObject& prototype) const;

    // Fills scene from the template "Scenes/<scene name>" (the world's scene builder).
    void BuildScene(World& world, Scene& scene);

private:
    std::filesystem::path _root;
    const TypeRegistry& _registry;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> _templates;
    std::unordered_map<const Template*, Ref<GameObject>> _prototypes;
    std::unordered_map<const GameObject*, const Template*> _prototypeSources;
    Ref<GameObject> _prototypeHolder;
};

}  // namespace engine
