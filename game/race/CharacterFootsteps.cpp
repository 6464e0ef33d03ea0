/*
 * Plays a particle effect at the footfalls reported by a racer's outfits. OnCreate builds an
 * effect per foot, Init subscribes to the outfits, and a raised step then runs MakeFootstep, which
 * moves the matching effect and plays it. Init touches no effect, so it may run before OnCreate.
 */
#include "game/race/CharacterFootsteps.h"

#include "game/race/EffectInstance.h"

#include <stdexcept>

#include "engine/render/Presentation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "game/race/CharacterDesign.h"

namespace game {

void CharacterFootsteps::Describe(engine::TypeBuilder& t) {
    t.Field("_leftFootFxTemplate", &CharacterFootsteps::_leftFootFxTemplate)
        .Field("_rightFootFxTemplate", &CharacterFootsteps::_rightFootFxTemplate);
}

engine::Ref<engine::ParticleEmitter> CharacterFootsteps::Make(const std::string& path,
                                                              const char* name) {
    // An empty path means no effect for this foot: MakeFootstep then finds null and skips the
    // step.
    if (path.empty()) {
        return nullptr;
    }
    return &InstantiateEffect(*this, path, name, transform(), "footstep effect");
}

void CharacterFootsteps::OnCreate() {
    if (!engine::WorldShowsPresentation(world())) {
        return;
    }
    _leftFootFx = Make(_leftFootFxTemplate, "LeftFootFx");
    _rightFootFx = Make(_rightFootFxTemplate, "RightFootFx");
}

void CharacterFootsteps::Init(const std::vector<engine::Ref<CharacterDesign>>& designs) {
    Unsubscribe();
    // The view may ask before this component's own OnCreate has run.
    if (!engine::WorldShowsPresentation(world())) {
        return;
    }
    _designs = designs;
    for (const engine::Ref<CharacterDesign>& design : _designs) {
        // A missing outfit still gets a token, 0, so that _tokens[i] belongs to _designs[i] when
        // Unsubscribe pairs them.
        _tokens.push_back(
            design ? design->OnStepComplete.Subscribe(
                         *this,
                         [this](int foot, engine::Vec3 position) { MakeFootstep(foot, position); })
                   : 0);
    }
}

// This also forgets the outfits, so no footfall is heard again until Init is called.
void CharacterFootsteps::OnDisable() {
    Unsubscribe();
}

void CharacterFootsteps::Unsubscribe() {
    for (size_t i = 0; i < _tokens.size() && i < _designs.size(); ++i) {
        if (CharacterDesign* design = _designs[i].get()) {
            design->OnStepComplete.Unsubscribe(_tokens[i]);
        }
    }
    _tokens.clear();
    _designs.clear();
}

void CharacterFootsteps::MakeFootstep(int foot, const engine::Vec3& position) {
    engine::ParticleEmitter* fx = foot == 0 ? _leftFootFx.get() : _rightFootFx.get();
    if (fx == nullptr) {
        return;
    }
    // Moved before playing, so the puff starts at this step and not at the previous one.
    fx->transform().SetPosition(position);
    fx->Play();
}

}  // namespace game
