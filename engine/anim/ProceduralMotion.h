#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Animator;
class Transform;
class TypeBuilder;
class TypeRegistry;

// One joint's swing within a clip: the bone (a path below the motion's object) turns about
// axis by angle + swing * sin(2π (cycles * t + phase)) degrees from its rest pose, and moves by
// lift * sin(2π (2 * cycles * t + phase)) (twice a cycle, as a body bobs once per step), where
// t is the state's clock over its duration.
struct MotionChannel {
    std::string bone;
    Vec3 axis{1.0F, 0.0F, 0.0F};
    float angle = 0.0F;
    float swing = 0.0F;
    float cycles = 1.0F;
    float phase = 0.0F;
    Vec3 lift{0.0F};
    static void Describe(TypeBuilder& t);
};

// The pose of the skeleton while the animator on the same object plays the state of that name.
struct MotionClip {
    std::string state;
    std::vector<MotionChannel> channels;
    static void Describe(TypeBuilder& t);
};

// Procedural animation over a skeleton of transforms: each frame it poses the bones its clips
// name after the clip of the animator's current state, easing from the last pose so that a
// change of state blends instead of snapping. A bone no clip of the current state names goes
// back to its rest pose (as the template left it). Posing moves nothing of the game: with no
// world that shows its presentation it is skipped altogether, so headless worlds pay nothing.
class ProceduralMotion : public Component {
public:
    static void Describe(TypeBuilder& t);

    void OnStart() override;
    void OnLateUpdate() override;

    // Poses the bones for the animator's state now, easing by dt seconds (0: at once).
    // Throws std::invalid_argument when a clip names a bone that is not below the object.
    void Pose(float dt);

    const std::vector<MotionClip>& clips() const { return _clips; }

private:
    struct Bone {
        Transform* transform = nullptr;
        Vec3 restPosition{0.0F};
        Quat restRotation{1.0F, 0.0F, 0.0F, 0.0F};
    };

    void Resolve();
    size_t BoneIndex(const std::string& path);
    const MotionClip* ClipOf(const std::string& state) const;

    std::vector<MotionClip> _clips;
    float _blendSpeed = 12.0F;  // how fast the pose eases towards the clip's, per second

    std::vector<Bone> _bones;  // every bone any clip names, in first-named order
    // Per clip, per channel: the index of its bone in _bones.
    std::vector<std::vector<size_t>> _channelBone;
    std::vector<Vec3> _targetPosition;
    std::vector<Quat> _targetRotation;
    bool _resolved = false;
    bool _draws = false;
};

void RegisterProceduralMotionTypes(TypeRegistry& registry);

}  // namespace engine
