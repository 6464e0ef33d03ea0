#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine::primitives {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A flat quad from four corners in order around it, facing normal.
void AddQuad(Mesh& mesh, const std::array<Vec3, 4>& corners, const Vec3& normal) {
    const uint32_t a = mesh.AddVertex(corners[0], normal);
    const uint32_t b = mesh.AddVertex(corners[1], normal);
    const uint32_t c = mesh.AddVertex(corners[2], normal);
    const uint32_t d = mesh.AddVertex(corners[3], normal);
    mesh.AddTriangle(a, b, c);
    mesh.AddTriangle(a, c, d);
}

// The two axes spanning the face of a cube whose outward normal is axis `face` (0..5: +x, -x,
// +y, -y, +z, -z).
struct Face {
    Vec3 normal;
    Vec3 u;
    Vec3 v;
};

constexpr std::array<Face, 6> kFaces = {{
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
}};

// Poles and fully rounded edges collapse rows of a grid into points or lines; their triangles
// would cover nothing.
void AddUnlessDegenerate(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const Vec3& pa = mesh.positions[a];
    const Vec3 area = glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    if (glm::dot(area, area) > 1e-14F) {
        mesh.AddTriangle(a, b, c);
    }
}

// Joins a grid of (columns + 1) x (rows + 1) vertices that starts at first into triangles.
void AddGrid(Mesh& mesh, uint32_t first, int columns, int rows) {
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            AddUnlessDegenerate(mesh, a, a + 1, a + stride + 1);
            AddUnlessDegenerate(mesh, a, a + stride + 1, a + stride);
        }
    }
}

// A surface of revolution around y from a profile of (radius, y, normal radial part, normal y)
// points, sectors steps around.
struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal;  // x: outward, y: up
};

void AddRevolution(Mesh& mesh, const std::vector<ProfilePoint>& profile, int sectors) {
    const uint32_t first = static_cast<uint32_t>(mesh.vertexCount());
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= sectors; ++s) {
            const float angle = 2.0F * kPi * static_cast<float>(s) / static_cast<float>(sectors);
            const Vec3 around{std::cos(angle), 0.0F, std::sin(angle)};
            const Vec3 normal = glm::normalize(around * p.normal.x + kUp * p.normal.y);
            mesh.AddVertex(around * p.radius + kUp * p.y, normal);
        }
    }
    const size_t firstIndex = mesh.indices.size();
    AddGrid(mesh, first, sectors, static_cast<int>(profile.size()) - 1);
    // Going round this way the grid winds against a box's faces: turned to wind as they do.
    for (size_t i = firstIndex; i < mesh.indices.size(); i += 3) {
        std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}

void AddDisc(Mesh& mesh, float radius, float y, bool up, int sectors) {
    const Vec3 normal = up ? kUp : -kUp;
    const uint32_t centre = mesh.AddVertex({0.0F, y, 0.0F}, normal);
    for (int s = 0; s <= sectors; ++s) {
        const float angle = 2.0F * kPi * static_cast<float>(s) / static_cast<float>(sectors);
        mesh.AddVertex({std::cos(angle) * radius, y, std::sin(angle) * radius}, normal);
    }
    for (int s = 0; s < sectors; ++s) {
        const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
        if (up) {
            mesh.AddTriangle(centre, a, a + 1);
        } else {
            mesh.AddTriangle(centre, a + 1, a);
        }
    }
}

// A half-sphere profile from the pole (top or bottom) to the equator, centred at y.
void AppendCap(std::vector<ProfilePoint>& profile, float radius, float y, bool top, int rings) {
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        // top: from the pole (t = 0) down to the equator; bottom: from the equator down.
        const float polar = top ? t * kPi * 0.5F : kPi * 0.5F + t * kPi * 0.5F;
        const Vec2 n{std::sin(polar), std::cos(polar)};
        profile.push_back({n.x * radius, y + n.y * radius, n});
    }
}

Mesh Finish(Mesh mesh, const char* name) {
    mesh.name = name;
    mesh.ComputeBounds();
    return mesh;
}

}  // namespace

Mesh Box(const Vec3& size) {
    Mesh mesh;
    const Vec3 h = size * 0.5F;
    for (const Face& f : kFaces) {
        const Vec3 n = f.normal * h;
        const Vec3 u = f.u * h;
        const Vec3 v = f.v * h;
        AddQuad(mesh, {n - u - v, n + u - v, n + u + v, n - u + v}, f.normal);
    }
    mesh.closed = true;
    return Finish(std::move(mesh), "box");
}

Mesh RoundedBox(const Vec3& size, float radius, int segments) {
    const Vec3 h = size * 0.5F;
    const float r = std::clamp(radius, 0.0F, std::min({h.x, h.y, h.z}));
    const int seg = std::max(1, segments);
    if (r <= 0.0F) {
        return Finish(Box(size), "rounded box");
    }
    const Vec3 inner = h - Vec3(r);
    // Along each face axis: seg steps through the rounded edge, one across the flat middle,
    // seg steps through the far edge.
    const int steps = 2 * seg + 1;
    auto along = [&](int i, float half, float in) {
        if (i <= seg) {
            return -half + (half - in) * static_cast<float>(i) / static_cast<float>(seg);
        }
        if (i == seg + 1) {
            return in;
        }
        return in + (half - in) * static_cast<float>(i - seg - 1) / static_cast<float>(seg);
    };
    Mesh mesh;
    for (const Face& f : kFaces) {
        const uint32_t first = static_cast<uint32_t>(mesh.vertexCount());
        const Vec3 absU = glm::abs(f.u);
        const Vec3 absV = glm::abs(f.v);
        const float halfU = glm::dot(absU, h);
        const float halfV = glm::dot(absV, h);
        const float inU = glm::dot(absU, inner);
        const float inV = glm::dot(absV, inner);
        for (int j = 0; j <= steps; ++j) {
            for (int i = 0; i <= steps; ++i) {
                const Vec3 onCube = f.normal * glm::dot(glm::abs(f.normal), h) +
                                    f.u * along(i, halfU, inU) + f.v * along(j, halfV, inV);
                const Vec3 core = glm::clamp(onCube, -inner, inner);
                const Vec3 normal = glm::normalize(onCube - core);
                mesh.AddVertex(core + normal * r, normal);
            }
        }
        AddGrid(mesh, first, steps, steps);
    }
    mesh.closed = true;
    return Finish(std::move(mesh), "rounded box");
}

Mesh Sphere(float radius, int segments) {
    const int rings = std::max(2, segments / 2);
    std::vector<ProfilePoint> profile;
    AppendCap(profile, radius, 0.0F, true, rings);
    profile.pop_back();  // the equator once
    AppendCap(profile, radius, 0.0F, false, rings);
    Mesh mesh;
    AddRevolution(mesh, profile, std::max(3, segments));
    mesh.closed = true;
    return Finish(std::move(mesh), "sphere");
}

Mesh Capsule(float radius, float height, int segments) {
    const float half = std::max(0.0F, height * 0.5F - radius);
    const int rings = std::max(2, segments / 2);
    std::vector<ProfilePoint> profile;
    AppendCap(profile, radius, half, true, rings);
    AppendCap(profile, radius, -half, false, rings);
    Mesh mesh;
    AddRevolution(mesh, profile, std::max(3, segments));
    mesh.closed = true;
    return Finish(std::move(mesh), "capsule");
}

Mesh Cylinder(float radius, float height, int segments) {
    const int sectors = std::max(3, segments);
    const float half = height * 0.5F;
    Mesh mesh;
    AddRevolution(mesh, {{radius, half, {1, 0}}, {radius, -half, {1, 0}}}, sectors);
    AddDisc(mesh, radius, half, true, sectors);
    AddDisc(mesh, radius, -half, false, sectors);
    mesh.closed = true;
    return Finish(std::move(mesh), "cylinder");
}

Mesh Plane(const Vec3& size, int segments) {
    const int n = std::max(1, segments);
    Mesh mesh;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float x = (static_cast<float>(i) / static_cast<float>(n) - 0.5F) * size.x;
            const float z = (static_cast<float>(j) / static_cast<float>(n) - 0.5F) * size.z;
            mesh.AddVertex({x, 0.0F, z}, kUp);
        }
    }
    AddGrid(mesh, 0, n, n);
    return Finish(std::move(mesh), "plane");
}

Mesh Ramp(const Vec3& size) {
    const Vec3 h = size * 0.5F;
    Mesh mesh;
    // Corners: the floor's four, the two top ones along the +z edge.
    const Vec3 fl{-h.x, -h.y, -h.z}, fr{h.x, -h.y, -h.z}, bl{-h.x, -h.y, h.z}, br{h.x, -h.y, h.z};
    const Vec3 tl{-h.x, h.y, h.z}, tr{h.x, h.y, h.z};
    AddQuad(mesh, {fl, fr, br, bl}, -kUp);
    AddQuad(mesh, {bl, br, tr, tl}, kForward);
    const Vec3 slope = glm::normalize(Vec3(0.0F, size.z, -size.y));
    AddQuad(mesh, {fl, tl, tr, fr}, slope);
    for (const float side : {-1.0F, 1.0F}) {
        const Vec3 normal = kRight * side;
        const Vec3 a{side * h.x, -h.y, -h.z}, b{side * h.x, -h.y, h.z}, c{side * h.x, h.y, h.z};
        mesh.AddTriangle(mesh.AddVertex(a, normal), mesh.AddVertex(b, normal),
                         mesh.AddVertex(c, normal));
    }
    return Finish(std::move(mesh), "ramp");
}

}  // namespace engine::primitives
