#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleEmitter;
class TypeBuilder;
}  // namespace engine

namespace game {

// A set of one-shot effects played together: every particle emitter below this object, a
// sound of the catalogue by name and a light vibration. Played at a position, the player moves
// there first. Sound and vibration go through their facades and are left out where the sound
// manager is not up (a headless race, a test of the level alone).
class FeedbackPlayer : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;

    void PlayFeedbacks();
    // At position; an intensity of 0 or less plays nothing.
    void PlayFeedbacks(const engine::Vec3& position, float intensity = 1.0F);
    void StopFeedbacks();

    bool isPlaying() const { return _playing; }
    const std::vector<engine::Ref<engine::ParticleEmitter>>& effects() const { return _effects; }

private:
    std::string _sound;
    bool _vibrate = false;
    std::vector<engine::Ref<engine::ParticleEmitter>> _effects;
    bool _playing = false;
};

}  // namespace game
