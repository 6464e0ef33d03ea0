/*
 * Poses a skeleton by layering sine waves on each bone's rest pose. Pose resolves the clips' bone
 * paths once, on first use, then each call resets the targets to rest, adds the channels of the
 * clip matching the animator's state, and eases the real transforms towards the result. _bones,
 * _targetPosition and _targetRotation share one index, and _channelBone runs parallel to _clips
 * and their channels, so these must stay in step.
 */
#include "engine/anim/ProceduralMotion.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Presentation.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0F * std::numbers::pi_v<float>;

}  // namespace

void MotionChannel::Describe(TypeBuilder& t) {
    t.Field("bone", &MotionChannel::bone)
        .Field("axis", &MotionChannel::axis)
        .Field("angle", &MotionChannel::angle)
        .Field("swing", &MotionChannel::swing)
        .Field("cycles", &MotionChannel::cycles)
        .Field("phase", &MotionChannel::phase)
        .Field("lift", &MotionChannel::lift);
}

void MotionClip::Describe(TypeBuilder& t) {
    t.Field("state", &MotionClip::state).Field("channels", &MotionClip::channels);
}

void ProceduralMotion::Describe(TypeBuilder& t) {
    t.Field("_clips", &ProceduralMotion::_clips)
        .Field("_blendSpeed", &ProceduralMotion::_blendSpeed);
}

void ProceduralMotion::OnStart() {
    // Read once at start, so later frames test only the flag. Pose itself does not look at it and
    // still works when called directly.
    _draws = WorldShowsPresentation(world());
    if (!_draws) {
        RestHooks(kHookLateUpdate);
    }
}

void ProceduralMotion::OnLateUpdate() {
    if (_draws) {
        Pose(time().deltaTime);
    }
}

size_t ProceduralMotion::BoneIndex(const std::string& path) {
    Transform* bone = transform().Find(path);
    if (bone == nullptr) {
        throw std::invalid_argument("ProceduralMotion of '" + name() + "' has no bone '" + path +
                                    "'");
    }
    for (size_t i = 0; i < _bones.size(); ++i) {
        if (_bones[i].transform == bone) {
            return i;
        }
    }
    // The rest pose is whatever the bone holds now, so this must run before any posing has moved
    // it. Paths that lead to the same transform share one entry.
    _bones.push_back({bone, bone->localPosition(), bone->localRotation()});
    return _bones.size() - 1;
}

void ProceduralMotion::Resolve() {
    _bones.clear();
    _channelBone.clear();
    for (const MotionClip& clip : _clips) {
        std::vector<size_t>& indices = _channelBone.emplace_back();
        for (const MotionChannel& channel : clip.channels) {
            indices.push_back(BoneIndex(channel.bone));
        }
    }
    _targetPosition.resize(_bones.size());
    _targetRotation.resize(_bones.size());
    // Set last: if BoneIndex throws, the next Pose starts over from cleared lists.
    _resolved = true;
}

const MotionClip* ProceduralMotion::ClipOf(const std::string& state) const {
    for (const MotionClip& clip : _clips) {
        if (clip.state == state) {
            return &clip;
        }
    }
    return nullptr;
}

void ProceduralMotion::Pose(float dt) {
    if (!_resolved) {
        Resolve();
    }
    const auto* animator = gameObject().GetComponent<Animator>();
    for (size_t i = 0; i < _bones.size(); ++i) {
        _targetPosition[i] = _bones[i].restPosition;
        _targetRotation[i] = _bones[i].restRotation;
    }
    const MotionClip* clip = animator != nullptr ? ClipOf(animator->currentStateName()) : nullptr;
    if (clip != nullptr) {
        const float t = animator->normalizedTime();
        // ClipOf returns a pointer into _clips, so its distance from the start is the clip's
        // index, here used for the parallel _channelBone.
        const auto& indices = _channelBone[static_cast<size_t>(clip - _clips.data())];
        for (size_t c = 0; c < clip->channels.size(); ++c) {
            const MotionChannel& ch = clip->channels[c];
            const size_t bone = indices[c];
            // With cycles 1 and phase 0, t = 0.25 gives wave 1 and bob 0, while t = 0.125 gives
            // bob 1 and wave about 0.71.
            const float wave = std::sin(kTwoPi * (ch.cycles * t + ch.phase));
            const float bob = std::sin(kTwoPi * (2.0F * ch.cycles * t + ch.phase));
            const float degrees = ch.angle + ch.swing * wave;
            // A zero axis cannot be normalized, so it falls back to kRight.
            const Vec3 axis = glm::length(ch.axis) > 0.0F ? glm::normalize(ch.axis) : kRight;
            // Channels naming the same bone add up: lifts sum, and rotations multiply on the
            // right, so their order in the clip matters.
            _targetRotation[bone] =
                _targetRotation[bone] * glm::angleAxis(glm::radians(degrees), axis);
            _targetPosition[bone] += ch.lift * bob;
        }
    }
    // dt 0 (or a very long frame) lands on the pose itself.
    const float k = dt > 0.0F ? 1.0F - std::exp(-_blendSpeed * dt) : 1.0F;
    for (size_t i = 0; i < _bones.size(); ++i) {
        Transform& bone = *_bones[i].transform;
        bone.SetLocalRotation(glm::slerp(bone.localRotation(), _targetRotation[i], k));
        bone.SetLocalPosition(glm::mix(bone.localPosition(), _targetPosition[i], k));
    }
}

void RegisterProceduralMotionTypes(TypeRegistry& registry) {
    registry.RegisterStruct<MotionChannel>("MotionChannel")
        .RegisterStruct<MotionClip>("MotionClip")
        .Register<ProceduralMotion>("ProceduralMotion");
}

}  // namespace engine
