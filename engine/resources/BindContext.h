#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Layers;
class Scene;
class Template;
class TypeRegistry;

// A field value that does not fit its field. Carries only the problem; the template loader
// adds the file, object, component and field it was reading.
class BindError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field reader may need while a template is bound: the registry (structs, enums), a way
// to find other resources, and the list of child-path references resolved once the whole
// instance exists.
class BindContext {
public:
    struct Location {
        std::string file;
        std::string object;
        std::string component;
        std::string field;
    };
    struct PendingReference {
        std::string path;
        GameObject* scopeRoot = nullptr;  // paths are relative to the template's root object
        Location where;
        // Binds the found object (never null); returns a problem text, or empty on success.
        std::function<std::string(GameObject&)> assign;
    };

    explicit BindContext(const TypeRegistry& registry) : _registry(registry) {}

    const TypeRegistry& registry() const { return _registry; }
    // The layer names of the world being built; none: the engine's own names alone.
    // The value of an enumeration member by name; false when there is no such member.
    bool EnumValue(std::type_index type, std::string_view name, long long& value) const;
    const Layers* layers = nullptr;
    Location where;
    GameObject* scopeRoot = nullptr;
    std::function<const Template*(std::string_view path)> findTemplate;
    std::vector<PendingReference> pending;

    void Defer(std::string path, std::function<std::string(GameObject&)> assign) {
        pending.push_back(PendingReference{std::move(path), scopeRoot, where, std::move(assign)});
    }

private:
    const TypeRegistry& _registry;
};

}  // namespace engine
