/*
 * Makes loose parts follow the bones of a skeleton by copying each bone's position and rotation
 * onto its part once a frame. OnStart decides whether that happens at all, and OnLateUpdate then
 * calls Skin.
 */
#include "engine/anim/Skeleton.h"

#include "engine/render/Presentation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

void SkinnedPart::Describe(TypeBuilder& t) {
    t.Field("part", &SkinnedPart::part).Field("bone", &SkinnedPart::bone);
}

void Skeleton::Describe(TypeBuilder& t) {
    t.Field("_rootBone", &Skeleton::_rootBone)
        .Field("_bones", &Skeleton::_bones)
        .Field("_parts", &Skeleton::_parts);
}

void Skeleton::OnStart() {
    _draws = WorldShowsPresentation(world());
}

void Skeleton::OnLateUpdate() {
    if (_draws) {
        Skin();
    }
}

void Skeleton::Skin() {
    for (const SkinnedPart& p : _parts) {
        GameObject* part = p.part.get();
        // The sign is tested before the cast, since a negative index would turn into a huge
        // size_t. Empty references are skipped too, so one missing part or bone doesn't hold up
        // the rest.
        if (part == nullptr || p.bone < 0 || static_cast<size_t>(p.bone) >= _bones.size()) {
            continue;
        }
        const GameObject* bone = _bones[static_cast<size_t>(p.bone)].get();
        if (bone == nullptr) {
            continue;
        }
        // Scale is not copied, so a part keeps its own.
        part->transform().SetPosition(bone->transform().position());
        part->transform().SetRotation(bone->transform().rotation());
    }
}

void RegisterSkeletonTypes(TypeRegistry& registry) {
    registry.RegisterStruct<SkinnedPart>("SkinnedPart").Register<Skeleton>("Skeleton");
}

}  // namespace engine
