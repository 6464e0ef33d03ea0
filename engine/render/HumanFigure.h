#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// The parts of a low-poly human figure one unit tall. Each part is its own mesh built around
// its joint (a limb hangs down -y from the joint it turns about), so a skeleton of transforms
// can swing arms and legs by rotating the part's object alone.
enum class HumanPart : uint8_t { Hips, Torso, Head, UpperArm, LowerArm, UpperLeg, LowerLeg, Foot };

Mesh BuildHumanPart(HumanPart part);
// The part in as few triangles as its shadow or a far camera needs (see BuildCoarseForm).
std::optional<Mesh> BuildHumanPartCoarseForm(HumanPart part);

// One bone of the figure: its name, its part, its parent bone (-1 for the root) and the
// joint's position in the parent's space (the root's in the figure's, whose origin is between
// the feet). Left limbs lie on -x.
struct HumanBone {
    std::string_view name;
    HumanPart part;
    int parent;
    Vec3 joint;
};

// Hips first, every parent before its children.
std::span<const HumanBone> HumanFigureBones();

}  // namespace engine
