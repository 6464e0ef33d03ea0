/*
 * Builds a template under this object and remembers the result. OnCreate calls Build only where
 * the world shows its presentation, while a direct call builds in any world.
 */
#include "game/race/DrawnInstance.h"

#include <stdexcept>

#include "engine/render/Presentation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void DrawnInstance::Describe(engine::TypeBuilder& t) {
    t.Field("_template", &DrawnInstance::_template);
}

void DrawnInstance::OnCreate() {
    if (engine::WorldShowsPresentation(world())) {
        Build();
    }
}

engine::GameObject& DrawnInstance::Build() {
    if (engine::GameObject* built = _instance.get()) {
        return *built;
    }
    auto* resources = world().GetServer<engine::Resources>();
    // A world without a resource server is treated like an unknown path: both end in the exception
    // below.
    const engine::Template* tpl =
        resources != nullptr ? resources->FindTemplate(_template) : nullptr;
    if (tpl == nullptr) {
        throw std::invalid_argument(gameObject().name() + ": no template '" + _template + "'");
    }
    engine::GameObject& built = resources->Instantiate(world(), *tpl, &transform());
    // Remembered only once Instantiate has returned, so after a throw the next call tries again.
    _instance = &built;
    return built;
}

}  // namespace game
