// The closed-form ray and overlap tests against Bullet's own general solvers, on the very
// shapes the server builds, over many random placements. Cases within a hair of the
// boundary (where the answer turns on rounding) are left out, and each run must contain
// plenty of both answers.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/BulletBridge.h"
#include "engine/physics/ShapeQueries.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physics_test {
namespace {

using engine::ShapeKind;
using engine::WorldShape;
using engine::physics_detail::MakeBulletShape;
using engine::physics_detail::ToBt;
using engine::physics_detail::ToVec;
using engine::physics_detail::TransformOf;

// Bullet's ray test is a convex cast that stops short of the surface by up to a few
// centimetres; a ray passing that close to the shape may go either way there.
constexpr float kCastSlack = 0.1F;
// Bullet's penetration test is much closer to exact.
constexpr float kHair = 2e-3F;

class RandomShapes {
public:
    explicit RandomShapes(unsigned seed) : _rng(seed) {}

    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(_rng);
    }
    Vec3 Point(float reach) {
        return {Uniform(-reach, reach), Uniform(-reach, reach), Uniform(-reach, reach)};
    }
    Quat Rotation() {
        const Quat q(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        return glm::length(q) < 1e-3F ? Quat(1, 0, 0, 0) : glm::normalize(q);
    }
    WorldShape Shape(ShapeKind kind) {
        WorldShape s;
        s.kind = kind;
        s.origin = Point(1.0F);
        s.rotation = Rotation();
        s.halfExtents = {Uniform(0.05F, 1.5F), Uniform(0.05F, 1.5F), Uniform(0.05F, 1.5F)};
        s.radius = Uniform(0.1F, 1.0F);
        s.halfSegment = kind == ShapeKind::Capsule ? Uniform(0.0F, 1.5F) : 0.0F;
        s.axis = static_cast<int>(Uniform(0.0F, 2.999F));
        return s;
    }

private:
    std::mt19937 _rng;
};

WorldShape Grown(WorldShape s, float by) {
    s.halfExtents += Vec3(by);
    s.radius += by;
    return s;
}

struct BulletRay {
    bool hit = false;
    float distance = 0.0F;
    Vec3 normal{0.0F};
};

BulletRay CastWithBullet(const WorldShape& shape, const Vec3& from, const Vec3& dir, float reach) {
    auto bt = MakeBulletShape(shape);
    btCollisionObject object;
    object.setCollisionShape(bt.get());
    object.setWorldTransform(TransformOf(shape));
    const btVector3 a = ToBt(from);
    const btVector3 b = ToBt(from + dir * reach);
    btCollisionWorld::ClosestRayResultCallback result(a, b);
    btTransform start = btTransform::getIdentity();
    btTransform end = btTransform::getIdentity();
    start.setOrigin(a);
    end.setOrigin(b);
    btCollisionWorld::rayTestSingle(start, end, &object, bt.get(), object.getWorldTransform(),
                                    result);
    BulletRay ray;
    ray.hit = result.hasHit();
    ray.distance = static_cast<float>(result.m_closestHitFraction) * reach;
    ray.normal = ray.hit ? glm::normalize(ToVec(result.m_hitNormalWorld)) : Vec3(0.0F);
    return ray;
}

class ShapeQueryTest : public ::testing::TestWithParam<ShapeKind> {};

TEST_P(ShapeQueryTest, RayEntryAgreesWithBulletsRayTest) {
    RandomShapes random(7U + static_cast<unsigned>(GetParam()));
    int hits = 0;
    int misses = 0;
    for (int i = 0; i < 3000; ++i) {
        const WorldShape shape = random.Shape(GetParam());
        const Vec3 from = random.Point(4.0F);
        const Vec3 aim = shape.origin + random.Point(0.8F) - from;
        if (glm::length(aim) < 1e-3F) {
            continue;
        }
        const Vec3 dir = glm::normalize(aim);
        const float reach = random.Uniform(0.5F, 8.0F);
        if (engine::ShapeContains(Grown(shape, kCastSlack), from)) {
            continue;  // starting inside: covered by the server's own tests
        }
        float distance = 0.0F;
        Vec3 normal(0.0F);
        const bool ours = engine::RayEntersShape(shape, from, dir, reach, distance, normal);
        float ignored = 0.0F;
        Vec3 ignoredNormal(0.0F);
        const bool grazing = engine::RayEntersShape(Grown(shape, kCastSlack), from, dir,
                                                    reach + kCastSlack, ignored, ignoredNormal) !=
                             engine::RayEntersShape(Grown(shape, -kCastSlack), from, dir,
                                                    reach - kCastSlack, ignored, ignoredNormal);
        if (grazing) {
            continue;
        }
        const BulletRay bullet = CastWithBullet(shape, from, dir, reach);
        ASSERT_EQ(ours, bullet.hit) << "case " << i;
        if (!ours) {
            ++misses;
            continue;
        }
        ++hits;
        EXPECT_NEAR(distance, bullet.distance, kCastSlack) << "case " << i;
        // Ours is exact: the point lies on the surface, the normal points out of the shape
        // there and against the ray.
        const Vec3 point = from + dir * distance;
        EXPECT_TRUE(engine::ShapeContains(Grown(shape, 1e-4F), point)) << "case " << i;
        EXPECT_FALSE(engine::ShapeContains(Grown(shape, -1e-4F), point)) << "case " << i;
        EXPECT_NEAR(glm::length(normal), 1.0F, 1e-4F);
        EXPECT_FALSE(engine::ShapeContains(shape, point + normal * 0.01F)) << "case " << i;
        EXPECT_LE(glm::dot(normal, dir), 1e-4F) << "case " << i;
        if (GetParam() != ShapeKind::Box) {
            EXPECT_GT(glm::dot(normal, bullet.normal), 0.95F) << "case " << i;
        }
    }
    EXPECT_GT(hits, 400);
    EXPECT_GT(misses, 200);
}

// The trigger pass used Bullet's GJK on the shapes Bullet collides with (boxes with rounded
// edges); the closed forms must answer the same for every pair with a round side.
class RoundOverlapTest : public ::testing::TestWithParam<ShapeKind> {};

TEST_P(RoundOverlapTest, AgreesWithBulletsPenetrationTest) {
    RandomShapes random(11U + static_cast<unsigned>(GetParam()));
    const ShapeKind kinds[] = {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule};
    int overlaps = 0;
    int apart = 0;
    int nearCorners = 0;
    for (int i = 0; i < 4000; ++i) {
        const WorldShape a = random.Shape(GetParam());
        WorldShape b = random.Shape(kinds[i % 3]);
        b.origin *= 2.0F;
        auto sa = MakeBulletShape(a);
        auto sb = MakeBulletShape(b);
        // The rounding the server reads off the shapes it builds.
        const float rounding = b.kind == ShapeKind::Box ? sb->getMargin() : 0.0F;
        const bool ours = engine::RoundOverlaps(a, b, rounding);
        if (engine::RoundOverlaps(Grown(a, kHair), Grown(b, kHair), rounding) !=
            engine::RoundOverlaps(Grown(a, -kHair), Grown(b, -kHair), rounding)) {
            continue;  // within a hair of touching
        }
        btGjkEpaSolver2::sResults results;
        const bool penetrating =
            btGjkEpaSolver2::Penetration(sa.get(), TransformOf(a), sb.get(), TransformOf(b),
                                         ToBt(b.origin - a.origin), results, true);
        const bool bullet = penetrating || results.status == btGjkEpaSolver2::sResults::EPA_Failed;
        ASSERT_EQ(ours, bullet) << "case " << i << " against kind " << i % 3;
        (ours ? overlaps : apart) += 1;
        // Where the sharp box and the rounded one disagree, the rounded one was asked for.
        if (b.kind == ShapeKind::Box && a.kind == ShapeKind::Sphere &&
            (glm::length(engine::ClosestPointOn(b, a.origin) - a.origin) < a.radius) != ours) {
            ++nearCorners;
        }
    }
    EXPECT_GT(overlaps, 300);
    EXPECT_GT(apart, 300);
    if (GetParam() == ShapeKind::Sphere) {
        EXPECT_GT(nearCorners, 0);  // the rounding really was put to the test
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShapeQueryTest,
                         ::testing::Values(ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule),
                         [](const auto& info) {
                             switch (info.param) {
                                 case ShapeKind::Box:
                                     return "Box";
                                 case ShapeKind::Sphere:
                                     return "Sphere";
                                 case ShapeKind::Capsule:
                                     return "Capsule";
                             }
                             return "Unknown";
                         });

INSTANTIATE_TEST_SUITE_P(RoundKinds, RoundOverlapTest,
                         ::testing::Values(ShapeKind::Sphere, ShapeKind::Capsule),
                         [](const auto& info) {
                             switch (info.param) {
                                 case ShapeKind::Box:
                                     return "Box";
                                 case ShapeKind::Sphere:
                                     return "Sphere";
                                 case ShapeKind::Capsule:
                                     return "Capsule";
                             }
                             return "Unknown";
                         });

TEST(SegmentBoxDistanceTest, MatchesADenseSearchAlongTheSegment) {
    RandomShapes random(3U);
    for (int i = 0; i < 500; ++i) {
        const Vec3 half(random.Uniform(0.1F, 2), random.Uniform(0.1F, 2), random.Uniform(0.1F, 2));
        const Vec3 a = random.Point(4.0F);
        const Vec3 b = i % 10 == 0 ? a : random.Point(4.0F);  // some degenerate segments
        float sampled = std::numeric_limits<float>::infinity();
        for (int k = 0; k <= 4000; ++k) {
            const Vec3 p = glm::mix(a, b, static_cast<float>(k) / 4000.0F);
            const Vec3 excess = glm::max(glm::abs(p) - half, Vec3(0.0F));
            sampled = std::min(sampled, glm::dot(excess, excess));
        }
        const float exact = engine::SegmentBoxDistanceSquared(a, b, half);
        EXPECT_LE(exact, sampled + 1e-5F) << "case " << i;
        EXPECT_NEAR(std::sqrt(exact), std::sqrt(sampled), 3e-3F) << "case " << i;
    }
    // Through the box, touching a face, and clear of it.
    EXPECT_EQ(engine::SegmentBoxDistanceSquared({-5, 0, 0}, {5, 0, 0}, Vec3(1)), 0.0F);
    EXPECT_NEAR(engine::SegmentBoxDistanceSquared({2, -5, 3}, {2, 5, 3}, Vec3(1)), 1 + 4, 1e-5F);
}

}  // namespace
}  // namespace physics_test
