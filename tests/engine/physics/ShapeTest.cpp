/*
 * Checks the world-space bounds and closest points of box, sphere and capsule colliders against
 * values worked out by hand. No physics steps are run: the tests change a transform or a shape
 * property and read the collider straight away, so its answers must follow the current position,
 * rotation, scale and centre.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physics_test {
namespace {

class ShapeTest : public PhysicsFixture {};

TEST_F(ShapeTest, BoundsFollowRotationScaleAndCenter) {
    BoxCollider& box = Box("Box", {1, 2, 3}, {2, 4, 6});
    engine::Bounds b = box.bounds();
    ExpectNear(b.center, {1, 2, 3}, 1e-5F);
    ExpectNear(b.size(), {2, 4, 6}, 1e-5F);
    ExpectNear(b.min(), {0, 0, 0}, 1e-5F);
    ExpectNear(b.max(), {2, 4, 6}, 1e-5F);

    box.transform().SetRotation(engine::EulerDegrees({0, 90, 0}));  // x and z trade places
    box.SetCenter({1, 0, 0});                                       // now along -z... or +z
    b = box.bounds();
    ExpectNear(b.extents, {3, 2, 1}, 1e-5F);
    // The centre offset turns with the box; using the box's own rotation here keeps the check
    // independent of the sign convention.
    ExpectNear(b.center, Vec3(1, 2, 3) + box.transform().rotation() * Vec3(1, 0, 0), 1e-5F);

    box.transform().SetRotation(engine::EulerDegrees({0, 45, 0}));
    box.SetCenter({0, 0, 0});
    box.SetSize({2, 2, 2});
    box.transform().SetLocalScale({2, 1, 1});
    const float s = std::sqrt(0.5F);
    // Scale acts before rotation, so the half sizes are 2, 1, 1; turned by 45 degrees, x and z
    // both reach 2s + s, about 2.12.
    ExpectNear(box.bounds().extents, {2 * s + s, 1, 2 * s + s}, 1e-5F);
}

TEST_F(ShapeTest, SphereAndCapsuleBoundsTakeTheirScale) {
    GameObject& o = Make("Round", {0, 0, 0});
    o.transform().SetLocalScale({1, 3, 2});
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.SetRadius(1);
    ExpectNear(sphere.bounds().extents, {3, 3, 3}, 1e-5F);  // the largest scale axis

    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5F);
    capsule.SetHeight(2);
    capsule.SetDirection(CapsuleCollider::kAxisX);  // length 2 along x, radius 0.5 * 3
    // The scaled radius of 1.5 exceeds the half length of 1, so the capsule shrinks to a sphere.
    ExpectNear(capsule.bounds().extents, {1.5F, 1.5F, 1.5F}, 1e-5F);
    capsule.SetDirection(CapsuleCollider::kAxisY);  // length 6, radius 0.5 * 2
    // The radius takes the larger scale across the axis, here z with 2, not the 3 along it.
    ExpectNear(capsule.bounds().extents, {1, 3, 1}, 1e-5F);
}

TEST_F(ShapeTest, ClosestPointOfBoxes) {
    BoxCollider& box = Box("Box", {0, 0, 0}, {2, 2, 2});
    struct Case {
        Vec3 query;
        Vec3 expected;
    };
    const Case plain[] = {
        {{0.5F, -0.2F, 0.9F}, {0.5F, -0.2F, 0.9F}},  // inside: the point itself
        {{5, 0, 0}, {1, 0, 0}},
        {{5, 5, -5}, {1, 1, -1}},
        {{0.3F, -4, 0.2F}, {0.3F, -1, 0.2F}},
    };
    for (const Case& c : plain) {
        ExpectNear(box.ClosestPoint(c.query), c.expected, 1e-5F);
    }
    box.transform().SetRotation(engine::EulerDegrees({0, 45, 0}));
    const float r = std::sqrt(2.0F);
    const Case rotated[] = {
        {{5, 0, 0}, {r, 0, 0}},                              // the corner now points along x
        {{3, 0, 3}, {std::sqrt(0.5F), 0, std::sqrt(0.5F)}},  // the middle of a face
        {{1.2F, 0, 0}, {1.2F, 0, 0}},  // inside the corner that reaches out to 1.41
    };
    for (const Case& c : rotated) {
        ExpectNear(box.ClosestPoint(c.query), c.expected, 1e-4F);
    }
}

TEST_F(ShapeTest, ClosestPointOfSpheresAndCapsules) {
    GameObject& o = Make("Round", {0, 10, 0});
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.SetRadius(2);
    sphere.SetCenter({1, 0, 0});
    // The centre offset puts the sphere at (1, 10, 0), so its top is at 10 + 2 = 12.
    ExpectNear(sphere.ClosestPoint({1, 20, 0}), {1, 12, 0}, 1e-5F);
    ExpectNear(sphere.ClosestPoint({1.5F, 10.5F, 0}), {1.5F, 10.5F, 0}, 1e-6F);

    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetRadius(1);
    capsule.SetHeight(4);  // caps centred at y = 9 and 11
    // Level with the straight part, so the nearest point lies directly sideways, one radius from
    // the axis.
    ExpectNear(capsule.ClosestPoint({5, 10.5F, 0}), {1, 10.5F, 0}, 1e-5F);
    ExpectNear(capsule.ClosestPoint({0, 20, 0}), {0, 12, 0}, 1e-5F);
    // Below the lower cap centre but only about 0.54 from it, hence inside and returned unchanged.
    ExpectNear(capsule.ClosestPoint({0, 8.5F, 0.2F}), {0, 8.5F, 0.2F}, 1e-6F);
}

}  // namespace
}  // namespace physics_test
