/*
 * Points one skeleton's bone list at another's bones by matching names. OnCreate finds the
 * skeleton on this object and OnStart merges it with the target; SetTarget only stores, so a later
 * target takes effect at the next Merge.
 */
#include "game/race/BoneMerge.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void BoneMerge::Describe(engine::TypeBuilder& t) {
    t.Field("_target", &BoneMerge::_target);
}

void BoneMerge::OnCreate() {
    _source = gameObject().GetComponent<engine::Skeleton>();
}

void BoneMerge::SetTarget(engine::Skeleton* target) {
    _target = target;
}

void BoneMerge::OnStart() {
    Merge();
}

void BoneMerge::Merge() {
    engine::Skeleton* source = _source.get();
    const engine::Skeleton* target = _target.get();
    if (source == nullptr || target == nullptr) {
        return;
    }
    // The index is complete before the source is touched, so a duplicate name throws with the
    // source unchanged.
    std::map<std::string, engine::GameObject*, std::less<>> byName;
    for (const engine::Ref<engine::GameObject>& bone : target->bones()) {
        if (!bone) {
            continue;
        }
        if (!byName.emplace(bone->name(), bone.get()).second) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        bone->name());
        }
    }
    source->SetRootBone(target->rootBone());
    // Length and order are kept, empty entries included, so a bone's index stays valid. With
    // source bones hip and tail and target bones hip and spine, index 0 becomes the target's hip
    // and tail stays.
    std::vector<engine::Ref<engine::GameObject>> bones = source->bones();
    for (engine::Ref<engine::GameObject>& bone : bones) {
        if (!bone) {
            continue;
        }
        if (auto it = byName.find(bone->name()); it != byName.end()) {
            bone = it->second;
        }
    }
    source->SetBones(std::move(bones));
}

}  // namespace game
