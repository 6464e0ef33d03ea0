/*
 * Turns a template path into a named effect in the world and hands back its particle emitter, or
 * throws std::invalid_argument.
 */
#include "game/race/EffectInstance.h"

#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/resources/Resources.h"

namespace game {

// The owner supplies the world and the name for the error message; the effect itself goes under
// parent, which may be another object.
engine::ParticleEmitter& InstantiateEffect(engine::Component& owner, const std::string& path,
                                           const char* name, engine::Transform& parent,
                                           std::string_view what) {
    engine::World& world = owner.world();
    auto* resources = world.GetServer<engine::Resources>();
    // Having no resource server counts as having no template, so callers meet one kind of error
    // for both.
    const engine::Template* tpl = resources != nullptr ? resources->FindTemplate(path) : nullptr;
    if (tpl == nullptr) {
        throw std::invalid_argument(owner.gameObject().name() + ": no " + std::string(what) +
                                    " template " + path);
    }
    engine::GameObject& fx = resources->Instantiate(world, *tpl, &parent);
    fx.SetName(name);
    // The emitter may sit below the effect's root, so the object that was named need not be the
    // emitter's own.
    auto* emitter = fx.GetComponentInChildren<engine::ParticleEmitter>(true);
    if (emitter == nullptr) {
        throw std::invalid_argument(path + " has no ParticleEmitter");
    }
    return *emitter;
}

}  // namespace game
