/*
 * Plays a spectator's cheer or boo as an animator trigger with a variant, plus a particle emoji.
 * OnCreate finds the animator and builds both emitters ahead of time. Cheer and Boo then set the
 * animator going and may start the emoji themselves; the animation can also start it through
 * OnAnimationEvent.
 */
#include "game/race/DudeView.h"

#include "game/race/EffectInstance.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

namespace {

using engine::Animator;

constexpr int kCheerVariant = Animator::StringToHash("Cheer Variant");
constexpr int kBooVariant = Animator::StringToHash("Boo Variant");
constexpr int kCheer = Animator::StringToHash("Cheer");
constexpr int kBoo = Animator::StringToHash("Boo");

// Accepts null, which is what a view without that emoji passes.
void PlayIfAny(engine::ParticleEmitter* fx) {
    if (fx != nullptr) {
        fx->Play();
    }
}

}  // namespace

void DudeView::Describe(engine::TypeBuilder& t) {
    t.Field("_cheerVariant", &DudeView::_cheerVariant)
        .Field("_booVariant", &DudeView::_booVariant)
        .Field("_cheerEmojiFXTpl", &DudeView::_cheerEmojiFXTpl)
        .Field("_booEmojiFXTpl", &DudeView::_booEmojiFXTpl)
        .Field("_cheerEmojiOnStart", &DudeView::_cheerEmojiOnStart)
        .Field("_booEmojiOnStart", &DudeView::_booEmojiOnStart)
        .Field("_emojiPivot", &DudeView::_emojiPivot);
}

engine::Ref<engine::ParticleEmitter> DudeView::MakeEmoji(const std::string& path,
                                                         const char* name) {
    // An empty path means that this dude has no such emoji, which is no error. A path that is set
    // but cannot be built throws from InstantiateEffect.
    if (path.empty()) {
        return nullptr;
    }
    // Without a pivot the emoji hangs on the dude's own transform.
    engine::Transform& pivot = _emojiPivot ? _emojiPivot->transform() : transform();
    engine::ParticleEmitter* emitter = &InstantiateEffect(*this, path, name, pivot, "emoji");
    // Played and cleared once now, so that its pool is made before the race, not mid-frame.
    emitter->Play();
    emitter->Clear();
    return emitter;
}

void DudeView::OnCreate() {
    _animator = gameObject().GetComponentInChildren<Animator>(true);
    _cheerEmojiFX = MakeEmoji(_cheerEmojiFXTpl, "CheerEmoji");
    _booEmojiFX = MakeEmoji(_booEmojiFXTpl, "BooEmoji");
}

void DudeView::Cheer() {
    Animator* animator = _animator.get();
    if (animator == nullptr) {
        return;
    }
    // The variant goes in before the trigger, so that it is already in place when the trigger is
    // acted on.
    animator->SetInteger(kCheerVariant, _cheerVariant);
    animator->SetTrigger(kCheer);
    // With this flag off, the emoji waits for the animation's "PlayCheerFX" event. With it on,
    // such an event would play the emoji again.
    if (_cheerEmojiOnStart) {
        PlayCheerFX();
    }
}

void DudeView::Boo() {
    if (Animator* animator = _animator.get()) {
        animator->SetInteger(kBooVariant, _booVariant);
        animator->SetTrigger(kBoo);
    }
    if (_booEmojiOnStart) {
        PlayBooFX();
    }
}

void DudeView::PlayCheerFX() {
    PlayIfAny(_cheerEmojiFX.get());
}

void DudeView::PlayBooFX() {
    PlayIfAny(_booEmojiFX.get());
}

// Names are compared exactly and other events are ignored, so a clip may carry events that mean
// nothing here.
void DudeView::OnAnimationEvent(std::string_view name) {
    if (name == "PlayCheerFX") {
        PlayCheerFX();
    } else if (name == "PlayBooFX") {
        PlayBooFX();
    }
}

}  // namespace game
