/*
 * Describes a low-poly human as primitives and a bone table, and builds a mesh for each part.
 * FormOf gives a part's shape, offset and name; the full and the coarse builder both start from it
 * and finish in Moved, so the two versions sit in the same place around the joint. The table's
 * joint positions and the sizes in FormOf depend on each other and must change together.
 */
#include "engine/render/HumanFigure.h"

#include <array>

#include "engine/render/MeshSource.h"

namespace engine {
namespace {

constexpr int kSegments = 8;

// Bounds are recomputed because the shift makes the old ones wrong; normals are unaffected by a
// translation.
Mesh Moved(Mesh mesh, const Vec3& offset, std::string_view name) {
    for (Vec3& p : mesh.positions) {
        p += offset;
    }
    mesh.name = name;
    mesh.ComputeBounds();
    return mesh;
}

// A part as a primitive placed in the part's own space around its joint.
struct PartForm {
    MeshSource source;
    Vec3 offset{0.0F};
    std::string_view name;
};

MeshSource RoundedBoxOf(const Vec3& size, float radius, int segments) {
    MeshSource s;
    s.shape = MeshShape::RoundedBox;
    s.size = size;
    s.radius = radius;
    s.segments = segments;
    return s;
}

// A limb of length and radius hanging from its joint.
PartForm Limb(float radius, float length, std::string_view name) {
    MeshSource s;
    s.shape = MeshShape::Capsule;
    s.radius = radius;
    s.height = length;
    s.segments = kSegments;
    // Lowers the capsule by half its length: an upper leg of 0.24 moves down 0.12, midway to the
    // knee joint 0.24 below.
    return {s, {0.0F, -length * 0.5F, 0.0F}, name};
}

PartForm FormOf(HumanPart part) {
    switch (part) {
        case HumanPart::Hips:
            return {RoundedBoxOf({0.26F, 0.12F, 0.16F}, 0.04F, 2), {}, "hips"};
        case HumanPart::Torso:
            // The offset 0.14 is half the height of 0.28, raising the torso above its joint.
            return {RoundedBoxOf({0.30F, 0.28F, 0.17F}, 0.05F, 2), {0.0F, 0.14F, 0.0F}, "torso"};
        case HumanPart::Head: {
            MeshSource s;
            s.shape = MeshShape::Sphere;
            s.radius = 0.09F;
            s.segments = 10;
            return {s, {0.0F, 0.1F, 0.0F}, "head"};
        }
        case HumanPart::UpperArm:
            return Limb(0.045F, 0.2F, "upper arm");
        case HumanPart::LowerArm:
            return Limb(0.04F, 0.19F, "lower arm");
        case HumanPart::UpperLeg:
            return Limb(0.06F, 0.24F, "upper leg");
        case HumanPart::LowerLeg:
            return Limb(0.05F, 0.2F, "lower leg");
        case HumanPart::Foot:
            return {RoundedBoxOf({0.08F, 0.04F, 0.14F}, 0.015F, 1), {0.0F, 0.0F, 0.03F}, "foot"};
    }
    // Reached only by a value outside the enum; gives a default source without a name.
    return {};
}

// Parents are indices into this array, so inserting a row means renumbering those after it. Joints
// add up along the chain: the head is at 0.5 + 0.05 + 0.30 = 0.85, a foot at 0.5 - 0.04 - 0.24 -
// 0.2 = 0.02.
constexpr std::array<HumanBone, 13> kBones = {{
    {"Hips", HumanPart::Hips, -1, {0.0F, 0.5F, 0.0F}},
    {"Torso", HumanPart::Torso, 0, {0.0F, 0.05F, 0.0F}},
    {"Head", HumanPart::Head, 1, {0.0F, 0.30F, 0.0F}},
    {"UpperArm.L", HumanPart::UpperArm, 1, {-0.19F, 0.25F, 0.0F}},
    {"LowerArm.L", HumanPart::LowerArm, 3, {0.0F, -0.2F, 0.0F}},
    {"UpperArm.R", HumanPart::UpperArm, 1, {0.19F, 0.25F, 0.0F}},
    {"LowerArm.R", HumanPart::LowerArm, 5, {0.0F, -0.2F, 0.0F}},
    {"UpperLeg.L", HumanPart::UpperLeg, 0, {-0.075F, -0.04F, 0.0F}},
    {"LowerLeg.L", HumanPart::LowerLeg, 7, {0.0F, -0.24F, 0.0F}},
    {"Foot.L", HumanPart::Foot, 8, {0.0F, -0.2F, 0.0F}},
    {"UpperLeg.R", HumanPart::UpperLeg, 0, {0.075F, -0.04F, 0.0F}},
    {"LowerLeg.R", HumanPart::LowerLeg, 10, {0.0F, -0.24F, 0.0F}},
    {"Foot.R", HumanPart::Foot, 11, {0.0F, -0.2F, 0.0F}},
}};

}  // namespace

Mesh BuildHumanPart(HumanPart part) {
    const PartForm form = FormOf(part);
    return Moved(BuildPrimitive(form.source), form.offset, form.name);
}

std::optional<Mesh> BuildHumanPartCoarseForm(HumanPart part) {
    const PartForm form = FormOf(part);
    std::optional<Mesh> coarse = BuildCoarseForm(form.source);
    // Not every shape need have a coarse form; the caller then gets none.
    if (!coarse) {
        return std::nullopt;
    }
    return Moved(std::move(*coarse), form.offset, form.name);
}

std::span<const HumanBone> HumanFigureBones() {
    // The array is static, so the span stays valid for the whole program.
    return kBones;
}

}  // namespace engine
