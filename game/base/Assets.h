#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "game/base/NullReferenceError.h"
#include "game/base/NullResourcesLoadException.h"

namespace game {

// Raw bytes of a ".bytes" resource.
struct TextAsset {
    std::vector<uint8_t> bytes;
};

// Loads resources by path and instantiates templates. A typed load of a template gives the
// component T of the template's (inactive) prototype; Create makes a live instance.
//   Load<engine::Template>(path) -> const engine::Template*
//   Load<TextAsset>(path)        -> TextAsset
//   Load<T>(path)                -> T* (a component type)
class Assets {
public:
    template <class T>
    static auto Load(std::string_view path) {
        if constexpr (std::is_same_v<T, engine::Template>) {
            const engine::Template* tpl = FindTemplate(path);
            if (tpl == nullptr) {
                throw NotFound(path);
            }
            return tpl;
        } else if constexpr (std::is_same_v<T, TextAsset>) {
            auto bytes = resources().LoadBytes(path);
            if (!bytes) {
                throw NotFound(path);
            }
            return TextAsset{std::move(*bytes)};
        } else {
            T* found = FindOnPrototype<T>(path);
            if (found == nullptr) {
                throw NotFound(path);
            }
            return found;
        }
    }

    // Every T under the folder path (its subfolders included), in path order.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view path) {
        std::vector<T*> out;
        for (const engine::Template* tpl : resources().FindTemplates(path)) {
            if (T* c = world()
                           .template GetServer<engine::Resources>()
                           ->Prototype(world(), *tpl)
                           .template GetComponent<T>()) {
                out.push_back(c);
            }
        }
        if (out.empty()) {
            throw NotFound(path);
        }
        return out;
    }

    // A routine that loads on the next frame without blocking the current one; out is none
    // when the resource is there but is not a T. A template that cannot be read or built fails
    // the load like a missing one.
    template <class T>
    static engine::Routine LoadAsync(std::string path, T*& out) {
        co_await engine::NextFrame{};
        const engine::Template* tpl = nullptr;
        engine::GameObject* prototype = nullptr;
        try {
            tpl = FindTemplate(path);
            if (tpl != nullptr) {
                prototype = &resources().Prototype(world(), *tpl);
            }
        } catch (const engine::TemplateError&) {
            tpl = nullptr;
        }
        if (tpl == nullptr) {
            throw NotFound(path);
        }
        out = prototype->template GetComponent<T>();
    }

    template <class T>
    static T* Create(std::string_view path) {
        T* prototype = FindOnPrototype<T>(path);
        if (prototype == nullptr) {
            throw NullReferenceError("Asset at path \"" + std::string(path) + "\" not found");
        }
        return Create(prototype);
    }

    // A new instance of obj (a component or a scene object): for a loaded template's prototype
    // an instance of that template; for anything else, live or a prototype's child, a copy of
    // its subtree in which references into the subtree point into the copy. Without a parent
    // the copy is a root of the active scene.
    template <class T>
    static T* Create(T* obj) {
        return Create(obj, nullptr);
    }

    // The same, under parent (none: a root of the active scene), keeping obj's local placement.
    template <class T>
    static T* Create(T* obj, engine::Transform* parent) {
        if (obj == nullptr) {
            throw NullReferenceError("Asset is null, it cant be instantiated");
        }
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            return &Instantiate(*obj, parent);
        } else {
            return FindCounterpart(obj, Instantiate(obj->gameObject(), parent));
        }
    }

    template <class T>
    static engine::Routine CreateAsync(std::string path, T*& out) {
        T* loaded = nullptr;
        co_await LoadAsync<T>(std::move(path), loaded);
        out = Create(loaded);  // none raises, as Create(obj) does
    }

    template <class T>
    static T* CreateImmortal(std::string_view path) {
        return CreateImmortal(Load<T>(path));
    }

    template <class T>
    static T* CreateImmortal(T* obj) {
        T* created = Create(obj);
        world().DontDestroyOnLoad(created->gameObject());
        return created;
    }

    template <class T>
    static engine::Routine CreateImmortalAsync(std::string path, T*& out) {
        co_await CreateAsync<T>(std::move(path), out);
        world().DontDestroyOnLoad(out->gameObject());
    }

private:
    static engine::World& world() { return engine::World::Current(); }
    static engine::Resources& resources();
    static NullResourcesLoadException NotFound(std::string_view path) {
        return NullResourcesLoadException("File " + std::string(path) + " not found.");
    }
    static const engine::Template* FindTemplate(std::string_view path);

    template <class T>
    static T* FindOnPrototype(std::string_view path) {
        const engine::Template* tpl = FindTemplate(path);
        return tpl == nullptr ? nullptr
                              : resources().Prototype(world(), *tpl).template GetComponent<T>();
    }

    static engine::GameObject& Instantiate(engine::GameObject& object, engine::Transform* parent);

    // The component of copy that stands where source stands on its own object.
    template <class T>
    static T* FindCounterpart(T* source, engine::GameObject& copy) {
        std::vector<T*> sourceList;
        std::vector<T*> targetList;
        source->gameObject().GetComponents(sourceList);
        copy.GetComponents(targetList);
        for (size_t i = 0; i < sourceList.size() && i < targetList.size(); ++i) {
            if (sourceList[i] == source) {
                return targetList[i];
            }
        }
        throw NullReferenceError("Asset is null, it cant be instantiated");
    }
};

}  // namespace game
