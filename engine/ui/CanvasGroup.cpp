/*
 * Answers what the groups on an object and its ancestors add up to. The three queries share one
 * upward walk and differ only in the visitor: the two yes/no queries stop at the first group that
 * refuses, while the alpha query visits on and multiplies.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

namespace {

// Calls visit(group) for each enabled group from object upwards until one ignores its parents
// or visit answers false; returns false when visit did.
template <class F>
bool WalkGroups(const GameObject& object, F&& visit) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            // A disabled group is skipped whole, so its ignoreParentGroups does not stop the walk
            // either.
            if (group == nullptr || !group->enabled()) {
                continue;
            }
            if (!visit(*group)) {
                return false;
            }
            // Tested after the visit, so the group that cuts off its parents still has its own
            // say.
            if (group->ignoreParentGroups) {
                return true;
            }
        }
    }
    return true;
}

}  // namespace

void CanvasGroup::Describe(TypeBuilder& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    return WalkGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    return WalkGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

float CanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1.0F;
    // Groups of 0.5 and 0.8 give 0.4; with no groups the result stays 1.
    WalkGroups(object, [&a](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

}  // namespace engine
