#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleEmitter;
class TypeBuilder;
}  // namespace engine

namespace game {

class CharacterDesign;

// The puffs a racer's feet leave: one effect per foot, made from a particle template under
// this object, moved to each footfall of any outfit it listens to and played there. A world
// that shows no presentation gets neither effects nor listening: a headless race's footfalls
// cost it nothing.
class CharacterFootsteps : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;
    void OnDisable() override;

    // Listens to every outfit's footfalls (and to no outfit of an earlier Init).
    void Init(const std::vector<engine::Ref<CharacterDesign>>& designs);
    // Plays the left effect for foot 0, the right one for any other value, at position.
    void MakeFootstep(int foot, const engine::Vec3& position);

    engine::ParticleEmitter* leftFootFx() const { return _leftFootFx.get(); }
    engine::ParticleEmitter* rightFootFx() const { return _rightFootFx.get(); }

private:
    engine::Ref<engine::ParticleEmitter> Make(const std::string& path, const char* name);
    void Unsubscribe();

    std::string _leftFootFxTemplate;  // resource paths of the particle templates
    std::string _rightFootFxTemplate;
    engine::Ref<engine::ParticleEmitter> _leftFootFx;
    engine::Ref<engine::ParticleEmitter> _rightFootFx;
    std::vector<engine::Ref<CharacterDesign>> _designs;
    std::vector<engine::Event<int, engine::Vec3>::Token> _tokens;  // one per entry of _designs
};

}  // namespace game
