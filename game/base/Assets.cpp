/*
 * Untyped half of Assets: lookups and instantiation go through the current world's Resources
 * server, and a world without one raises std::logic_error instead of dereferencing null.
 */
#include "game/base/Assets.h"

#include <stdexcept>

namespace game {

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

engine::GameObject& Assets::Instantiate(engine::GameObject& object, engine::Transform* parent) {
    engine::Resources& res = resources();
    // Only an object with a source template is rebuilt from it; the rest are cloned.
    if (const engine::Template* tpl = res.SourceOf(object)) {
        return res.Instantiate(world(), *tpl, parent);
    }
    return res.Clone(object, parent);
}

}  // namespace game
