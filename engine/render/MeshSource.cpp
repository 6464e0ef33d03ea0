#include "engine/render/MeshSource.h"

#include <sstream>

#include "engine/render/MeshPrimitives.h"

namespace engine {
namespace {

std::ostream& operator<<(std::ostream& out, const Vec3& v) {
    return out << v.x << ',' << v.y << ',' << v.z;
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

}  // namespace engine
