#pragma once

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ParticleEmitter;
class TypeBuilder;
}  // namespace engine

namespace game {

// A spectator by the track. Its animator plays the cheer or boo variant asked for; the emoji
// over its head comes at once or when the animation calls for it ("PlayCheerFX", "PlayBooFX").
class DudeView : public engine::Component, public engine::IAnimationEventReceiver {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;

    void Cheer();
    void Boo();
    void PlayCheerFX();
    void PlayBooFX();

    void OnAnimationEvent(std::string_view name) override;

    engine::ParticleEmitter* cheerEmojiFX() const { return _cheerEmojiFX.get(); }
    engine::ParticleEmitter* booEmojiFX() const { return _booEmojiFX.get(); }
    engine::Animator* animator() const { return _animator.get(); }
    int cheerVariant() const { return _cheerVariant; }

private:
    engine::Ref<engine::ParticleEmitter> MakeEmoji(const std::string& path, const char* name);

    int _cheerVariant = 0;
    int _booVariant = 0;
    std::string _cheerEmojiFXTpl;  // resource paths of the particle templates
    std::string _booEmojiFXTpl;
    bool _cheerEmojiOnStart = false;
    bool _booEmojiOnStart = true;
    engine::Ref<engine::GameObject> _emojiPivot;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::ParticleEmitter> _cheerEmojiFX;
    engine::Ref<engine::ParticleEmitter> _booEmojiFX;
};

}  // namespace game
