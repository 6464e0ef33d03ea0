/*
 * Starts and stops a group of particle emitters, a named sound and a vibration together. OnCreate
 * gathers the emitters once, so any added below the object later are not played. The overload with
 * a position moves the object, then calls the plain one.
 */
#include "game/race/FeedbackPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/resources/TypeRegistry.h"
#include "game/sound/Sound.h"
#include "game/sound/Vibration.h"

namespace game {

void FeedbackPlayer::Describe(engine::TypeBuilder& t) {
    t.Field("_sound", &FeedbackPlayer::_sound).Field("_vibrate", &FeedbackPlayer::_vibrate);
}

void FeedbackPlayer::OnCreate() {
    std::vector<engine::ParticleEmitter*> found;
    gameObject().GetComponentsInChildren(found, true);
    _effects.assign(found.begin(), found.end());
}

void FeedbackPlayer::PlayFeedbacks() {
    // Stays true until StopFeedbacks is called, even if the effects have run out by themselves.
    _playing = true;
    for (const auto& fx : _effects) {
        if (fx) {
            fx->Play();
        }
    }
    if (!_sound.empty() && Sound::Manager() != nullptr) {
        Sound::Play(_sound);
    }
    if (_vibrate) {
        Vibration::VibrateLight();
    }
}

void FeedbackPlayer::PlayFeedbacks(const engine::Vec3& position, float intensity) {
    // Written as a negated test so that a NaN intensity plays nothing either. Above 0 the amount
    // makes no difference, as it is not passed on.
    if (!(intensity > 0.0F)) {
        return;
    }
    transform().SetPosition(position);
    PlayFeedbacks();
}

void FeedbackPlayer::StopFeedbacks() {
    _playing = false;
    for (const auto& fx : _effects) {
        if (fx) {
            fx->Stop();
        }
    }
    if (!_sound.empty() && Sound::Manager() != nullptr) {
        Sound::Stop(_sound);
    }
}

}  // namespace game
