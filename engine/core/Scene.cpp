/*
 * Defines what needs GameObject complete: destroying the owned roots and a first-match name search
 * over them.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() = default;

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : _roots) {
        if (root->name() == name) {
            return root.get();
        }
    }
    return nullptr;
}

}  // namespace engine
