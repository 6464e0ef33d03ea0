#pragma once

#include "engine/core/Component.h"

namespace engine {

class TypeBuilder;

// Settings for a whole subtree: its alpha multiplies every graphic below; interactable off
// makes every selectable below unresponsive (they still catch the pointer); blocksRaycasts off
// lets the pointer pass through everything below to whatever lies behind. A disabled group has
// no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1.0F;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one are not consulted for this subtree.
    bool ignoreParentGroups = false;

    static void Describe(TypeBuilder& t);

    // Whether the groups on object and above it let the pointer reach it / let it respond.
    static bool AllowsRaycasts(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    // The product of the alphas of the groups on object and above it.
    static float AlphaOf(const GameObject& object);
};

}  // namespace engine
