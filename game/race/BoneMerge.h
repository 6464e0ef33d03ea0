#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Skeleton;
class TypeBuilder;
}  // namespace engine

namespace game {

// Lets an outfit's skeleton share another's bones: before the first frame the skeleton on this
// object takes the target's root bone, and every bone of it that has a namesake among the
// target's bones is replaced by that one (the others stay), so the outfit's parts follow the
// target's bones. Two target bones of the same name throw std::invalid_argument.
class BoneMerge : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;
    void OnStart() override;

    // What OnStart does; may be called again after the target changed.
    void Merge();

    engine::Skeleton* source() const { return _source.get(); }
    void SetTarget(engine::Skeleton* target);

private:
    engine::Ref<engine::Skeleton> _target;
    engine::Ref<engine::Skeleton> _source;
};

}  // namespace game
