#include "engine/render/MeshSource.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "engine/render/MeshPrimitives.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::ostream& operator<<(std::ostream& out, const Vec3& v) {
    return out << v.x << ',' << v.y << ',' << v.z;
}

// How far the middle of a patch of a sphere spanning two angles lies from its flat corners.
float PatchDepth(float radius, float across, float along) {
    return radius * (1.0F - std::cos(across * 0.5F) * std::cos(along * 0.5F));
}

// The fewest sectors, even and at least four, that keep a round solid's faces within the
// tolerance; its caps then take half as many rings per quarter turn.
int SectorsFor(float radius) {
    int n = 4;
    while (n < 64 && PatchDepth(radius, 2.0F * kPi / static_cast<float>(n),
                                kPi / static_cast<float>(n)) > kCoarseFormTolerance) {
        n += 2;
    }
    return n;
}

// The fewest steps through a rounded edge's quarter turn that keep its corners within the
// tolerance.
int EdgeStepsFor(float radius) {
    int n = 1;
    while (n < 16) {
        const float step = kPi * 0.5F / static_cast<float>(n);
        if (PatchDepth(radius, step, step) <= kCoarseFormTolerance) {
            break;
        }
        ++n;
    }
    return n;
}

// source with segments in place of its own, where that is fewer.
std::optional<Mesh> WithFewerSegments(const MeshSource& source, int segments) {
    if (segments >= source.segments) {
        return std::nullopt;
    }
    MeshSource coarse = source;
    coarse.segments = segments;
    return BuildPrimitive(coarse);
}

}  // namespace

std::string MeshSource::Key() const {
    std::ostringstream key;
    switch (shape) {
        case MeshShape::None:
            key << "none";
            break;
        case MeshShape::Box:
            key << "box " << size;
            break;
        case MeshShape::RoundedBox:
            key << "rounded box " << size << ' ' << radius << ' ' << segments;
            break;
        case MeshShape::Sphere:
            key << "sphere " << radius << ' ' << segments;
            break;
        case MeshShape::Capsule:
            key << "capsule " << radius << ' ' << height << ' ' << segments;
            break;
        case MeshShape::Cylinder:
            key << "cylinder " << radius << ' ' << height << ' ' << segments;
            break;
        case MeshShape::Plane:
            key << "plane " << size.x << ',' << size.z << ' ' << segments;
            break;
        case MeshShape::Ramp:
            key << "ramp " << size;
            break;
        case MeshShape::HumanPart:
            key << "human part " << static_cast<int>(part);
            break;
        case MeshShape::File:
            key << "file " << path;
            break;
    }
    return key.str();
}

Mesh BuildPrimitive(const MeshSource& s) {
    switch (s.shape) {
        case MeshShape::Box:
            return primitives::Box(s.size);
        case MeshShape::RoundedBox:
            return primitives::RoundedBox(s.size, s.radius, s.segments);
        case MeshShape::Sphere:
            return primitives::Sphere(s.radius, s.segments);
        case MeshShape::Capsule:
            return primitives::Capsule(s.radius, s.height, s.segments);
        case MeshShape::Cylinder:
            return primitives::Cylinder(s.radius, s.height, s.segments);
        case MeshShape::Plane:
            return primitives::Plane(s.size, s.segments);
        case MeshShape::Ramp:
            return primitives::Ramp(s.size);
        case MeshShape::HumanPart:
            return BuildHumanPart(s.part);
        case MeshShape::None:
        case MeshShape::File:
            break;
    }
    return {};
}

std::optional<Mesh> BuildCoarseForm(const MeshSource& s) {
    switch (s.shape) {
        case MeshShape::Sphere:
        case MeshShape::Capsule:
        case MeshShape::Cylinder:
            return WithFewerSegments(s, SectorsFor(s.radius));
        case MeshShape::RoundedBox:
            // Edges round enough to matter take steps; slightly rounded ones a sharp box, whose
            // corners stand out of the rounding by the radius times (sqrt 3 - 1).
            if (s.radius * (std::numbers::sqrt3_v<float> - 1.0F) <= kCoarseFormTolerance) {
                return primitives::Box(s.size);
            }
            return WithFewerSegments(s, EdgeStepsFor(s.radius));
        case MeshShape::Plane:
            return WithFewerSegments(s, 1);
        case MeshShape::HumanPart:
            return BuildHumanPartCoarseForm(s.part);
        case MeshShape::None:
        case MeshShape::Box:
        case MeshShape::Ramp:
        case MeshShape::File:
            break;
    }
    return std::nullopt;
}

}  // namespace engine
