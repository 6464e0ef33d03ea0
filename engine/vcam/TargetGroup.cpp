/*
 * Reduces a list of weighted objects to one point and one radius, and moves the group's own
 * transform to that point each frame. Centre, Radius and IsEmpty share the filter in Counts, so
 * they agree on which members matter.
 */
#include "engine/vcam/TargetGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

void TargetGroupMember::Describe(TypeBuilder& t) {
    t.Field("target", &TargetGroupMember::target)
        .Field("weight", &TargetGroupMember::weight)
        .Field("radius", &TargetGroupMember::radius);
}

void TargetGroup::Describe(TypeBuilder& t) {
    t.Field("members", &TargetGroup::members);
}

// Demanding a weight above 0 also keeps negative weights from cancelling the sum that Centre
// divides by.
bool TargetGroup::Counts(const TargetGroupMember& member) {
    const GameObject* target = member.target.get();
    return target != nullptr && target->activeInHierarchy() && member.weight > 0.0F;
}

Vec3 TargetGroup::Centre() const {
    Vec3 sum{0.0F};
    float weights = 0.0F;
    for (const TargetGroupMember& member : members) {
        if (Counts(member)) {
            sum += member.target->transform().position() * member.weight;
            weights += member.weight;
        }
    }
    // Members at x = 0 with weight 1 and x = 4 with weight 3 give 12 / 4 = 3.
    return weights > 0.0F ? sum / weights : transform().position();
}

float TargetGroup::Radius() const {
    const Vec3 centre = Centre();
    float radius = 0.0F;
    for (const TargetGroupMember& member : members) {
        if (Counts(member)) {
            // Weight plays no part here beyond placing the centre: with the centre at 3, a member
            // at 0 with radius 1 reaches 4.
            const float reach =
                glm::length(member.target->transform().position() - centre) + member.radius;
            radius = std::max(radius, reach);
        }
    }
    return radius;
}

bool TargetGroup::IsEmpty() const {
    return std::none_of(members.begin(), members.end(), Counts);
}

void TargetGroup::DoUpdate() {
    if (!IsEmpty()) {
        transform().SetPosition(Centre());
    }
}

}  // namespace engine
