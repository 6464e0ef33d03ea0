#include "game/base/Assets.h"

#include <stdexcept>

namespace game {

namespace {

// The root of the prototype tree object belongs to, or none for a live object.
const engine::GameObject* PrototypeRoot(const engine::Resources& resources,
                                        const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (resources.SourceOf(*o) != nullptr) {
            return o;
        }
    }
    return nullptr;
}

std::string PathBelow(const engine::GameObject& root, const engine::GameObject& object) {
    std::string path;
    for (const engine::GameObject* o = &object; o != &root; o = o->parent()) {
        path = path.empty() ? o->name() : o->name() + "/" + path;
    }
    return path;
}

}  // namespace

engine::Resources& Assets::resources() {
    auto* found = world().GetServer<engine::Resources>();
    if (found == nullptr) {
        throw std::logic_error("No resources are loaded in this world");
    }
    return *found;
}

const engine::Template* Assets::FindTemplate(std::string_view path) {
    return resources().FindTemplate(path);
}

engine::GameObject& Assets::Instantiate(engine::GameObject& object) {
    engine::Resources& res = resources();
    const engine::GameObject* root = PrototypeRoot(res, object);
    if (root == nullptr) {
        throw std::logic_error("Only objects loaded from templates can be instantiated (" +
                               object.name() + ")");
    }
    return res.Instantiate(world(), *res.SourceOf(*root));
}

engine::GameObject& Assets::Counterpart(const engine::GameObject& source,
                                        engine::GameObject& copy) {
    const engine::GameObject* root = PrototypeRoot(resources(), source);
    const std::string path = PathBelow(*root, source);
    if (path.empty()) {
        return copy;
    }
    engine::Transform* t = copy.transform().Find(path);
    if (t == nullptr) {
        throw NullReferenceError("Asset is null, it cant be instantiated");
    }
    return t->gameObject();
}

}  // namespace game
