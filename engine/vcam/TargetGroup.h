#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class TypeBuilder;

// One member of a target group: an object, how strongly it pulls the centre, and how much room
// it needs around it.
struct TargetGroupMember {
    Ref<GameObject> target;
    float weight = 1.0F;
    float radius = 1.0F;

    static void Describe(TypeBuilder& t);
};

// Several objects framed as one: the group's object stands at the weighted centre of its
// members, so a camera can follow or look at the group like any single target. Members that
// are gone, inactive or without weight do not count; a group with none left stays where it is.
class TargetGroup : public Component {
public:
    std::vector<TargetGroupMember> members;

    static void Describe(TypeBuilder& t);

    // The weighted mean of the counted members' positions; the group's own position when none
    // counts.
    Vec3 Centre() const;
    // How far the members spread from the centre: the largest distance from it to the far side
    // of a counted member (its distance plus its radius); 0 when none counts.
    float Radius() const;
    bool IsEmpty() const;

    // Moves the group's object to the centre (done every frame; call it after changing the
    // members to have the new centre at once).
    void DoUpdate();
    void OnUpdate() override { DoUpdate(); }

private:
    static bool Counts(const TargetGroupMember& member);
};

}  // namespace engine
