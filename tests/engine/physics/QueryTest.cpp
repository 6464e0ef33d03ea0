#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/RaycastHit.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physics_test {
namespace {

using engine::QueryTriggerInteraction;
using engine::RaycastHit;

constexpr int kGround = 8;
constexpr int kWater = 4;
const LayerMask kGroundMask = LayerMask::Of(kGround);

class RaycastTest : public PhysicsFixture {
protected:
    // Along +z from the origin: water at 3, a ground trigger at 4, ground at 6 and 10.
    RaycastTest()
        : water(Box("Water", {0, 0, 3}, {1, 1, 1}, kWater)),
          groundTrigger(Box("Zone", {0, 0, 4}, {1, 1, 1}, kGround, true)),
          near(Box("Near", {0, 0, 6}, {1, 1, 1}, kGround)),
          far(Box("Far", {0, 0, 10}, {1, 1, 1}, kGround)) {}

    BoxCollider& water;
    BoxCollider& groundTrigger;
    BoxCollider& near;
    BoxCollider& far;
};

TEST_F(RaycastTest, HitsTheNearestColliderOnTheMaskedLayers) {
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 2}, 100, kGroundMask, hit,
                                QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, &near);
    EXPECT_NEAR(hit.distance, 5.5F, 1e-3F);
    ExpectNear(hit.point, {0, 0, 5.5F}, 1e-3F);
    ExpectNear(hit.normal, {0, 0, -1}, 1e-3F);

    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider, &water);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Of(15)));
}

// The step re-files colliders by layer only when some object changed layers: each change,
// and one change back after steps with none, must show in the queries after the next step.
TEST_F(RaycastTest, AColliderMovedToAnotherLayerAnswersThereFromTheNextStep) {
    auto nearestOn = [&](LayerMask mask) -> Collider* {
        RaycastHit hit;
        return physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, mask, hit,
                               QueryTriggerInteraction::Ignore)
                   ? hit.collider
                   : nullptr;
    };
    Steps(2);
    near.gameObject().SetLayer(15);
    Steps(1);
    EXPECT_EQ(nearestOn(LayerMask::Of(15)), &near);
    EXPECT_EQ(nearestOn(kGroundMask), &far);
    Steps(3);  // steps with no change in between
    near.gameObject().SetLayer(kGround);
    far.gameObject().SetLayer(kGround);  // the same layer again is no change
    Steps(1);
    EXPECT_EQ(nearestOn(LayerMask::Of(15)), nullptr);
    EXPECT_EQ(nearestOn(kGroundMask), &near);
}

TEST_F(RaycastTest, TriggersFollowTheQueryFlagAndTheServerSetting) {
    struct Case {
        bool global;
        QueryTriggerInteraction flag;
        BoxCollider* expected;
    };
    const Case cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, &groundTrigger},
        {false, QueryTriggerInteraction::UseGlobal, &near},
        {true, QueryTriggerInteraction::Ignore, &near},
        {false, QueryTriggerInteraction::Collide, &groundTrigger},
    };
    for (const Case& c : cases) {
        physics.SetQueriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, kGroundMask, hit, c.flag));
        EXPECT_EQ(hit.collider, c.expected) << c.global << static_cast<int>(c.flag);
    }
}

TEST_F(RaycastTest, StopsAtMaxDistanceAndSkipsCollidersItStartsIn) {
    EXPECT_FALSE(
        physics.Raycast({0, 0, 0}, {0, 0, 1}, 5.4F, kGroundMask, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(
        physics.Raycast({0, 0, 0}, {0, 0, 1}, 5.6F, kGroundMask, QueryTriggerInteraction::Ignore));
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 6}, {0, 0, 1}, 100, kGroundMask, hit));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 100, LayerMask::Everything()));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 0, LayerMask::Everything()));
}

TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
    const auto hits = physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything());
    ASSERT_EQ(hits.size(), 4U);
    EXPECT_EQ(hits[0].collider, &water);
    EXPECT_EQ(hits[1].collider, &groundTrigger);
    EXPECT_EQ(hits[2].collider, &near);
    EXPECT_EQ(hits[3].collider, &far);
    EXPECT_NEAR(hits[3].distance, 9.5F, 1e-3F);
}

TEST_F(RaycastTest, RaycastEachAnswersAsOneRaycastPerRay) {
    BoxCollider& tilted = Box("Tilted", {3, 0, 8}, {2, 1, 2}, kGround);
    tilted.transform().SetRotation(engine::EulerDegrees({0, 45, 0}));
    Ball("Racer", {-3, 0, 6}, 0.5F, false, kGround);
    physics.SyncTransforms();
    // Rays close together and far apart, into the boxes, the tilted one and the ball, along
    // faces, from inside a box, too short, and ones that cannot hit at all.
    std::vector<engine::Ray> rays;
    for (float x : {-3.0F, -0.5F, 0.0F, 0.5F, 1.6F, 3.0F}) {
        for (const Vec3& dir : {Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(-1, 0, 0.2F), Vec3(0, 0, -1)}) {
            rays.push_back({{x, 0, 0}, dir, 100});
            rays.push_back({{x, 0.5F, 6}, dir, 2});
        }
    }
    rays.push_back({{0, 0, 0}, {0, 0, 1}, 5.4F});
    rays.push_back({{0, 0, 0}, {0, 0, 1}, 5.6F});
    rays.push_back({{0, 0, 0}, {0, 0, 0}, 100});
    rays.push_back({{0, 0, 0}, {0, 0, 1}, 0});
    for (const QueryTriggerInteraction flag :
         {QueryTriggerInteraction::Ignore, QueryTriggerInteraction::Collide}) {
        for (const LayerMask mask : {kGroundMask, LayerMask::Everything(), LayerMask::Of(kWater)}) {
            // Filled with true so that a miss must be written; one past the end stays untouched.
            auto hits = std::make_unique<bool[]>(rays.size() + 1);
            std::fill_n(hits.get(), rays.size() + 1, true);
            std::span<bool> out(hits.get(), rays.size());
            physics.RaycastEach(rays, mask, out, flag);
            int hitCount = 0;
            for (size_t i = 0; i < rays.size(); ++i) {
                const engine::Ray& r = rays[i];
                const bool alone =
                    physics.Raycast(r.origin, r.direction, r.maxDistance, mask, flag);
                EXPECT_EQ(out[i], alone)
                    << "ray " << i << " mask " << mask.value << " flag " << static_cast<int>(flag);
                hitCount += alone ? 1 : 0;
            }
            EXPECT_TRUE(hits[rays.size()]);
            EXPECT_GT(hitCount, 0);
            EXPECT_LT(hitCount, static_cast<int>(rays.size()));
        }
    }
}

// A racer's queries walk on along a row of tiles, asked again and again a little further on
// and again where they were, while tiles go, come and move under them: every answer is the
// level's as it stands.
TEST_F(PhysicsFixture, QueriesMovingAlongFollowTheLevelAsItChanges) {
    // Tiles one unit long with gaps of one between them: tile k covers z in [2k - 0.5, 2k + 0.5].
    // Every fifth tile waits switched off, to come in under a query.
    std::vector<BoxCollider*> tiles;
    std::vector<bool> present;
    std::vector<float> tileZ;
    for (int k = 0; k < 40; ++k) {
        tiles.push_back(&Box("Tile", {0, -0.5F, 2.0F * k}, {1, 1, 1}, kGround));
        tileZ.push_back(2.0F * static_cast<float>(k));
        present.push_back(k % 5 != 2);
        tiles.back()->gameObject().SetActive(present.back());
    }
    Steps(1);
    auto tileUnder = [&](float z) {
        for (size_t k = 0; k < tiles.size(); ++k) {
            if (present[k] && std::abs(z - tileZ[k]) < 0.5F) {
                return static_cast<int>(k);
            }
        }
        return -1;
    };
    auto expectLevel = [&](float z) {
        const std::array<engine::Ray, 1> ray{{{{0, 1, z}, {0, -1, 0}, 1.5F}}};
        std::array<bool, 1> hit{};
        physics.RaycastEach(ray, kGroundMask, hit);
        std::array<Collider*, 2> found{};
        const int count =
            physics.OverlapSphereNonAlloc({0, -0.5F, z}, 0.2F, found.data(), 2, kGroundMask);
        const int under = tileUnder(z);
        EXPECT_EQ(hit[0], under >= 0);
        ASSERT_EQ(count, under >= 0 ? 1 : 0);
        if (under >= 0) {
            EXPECT_EQ(found[0], tiles[static_cast<size_t>(under)]);
        }
    };
    // Changes right where the queries are: the tile below goes, a waiting tile comes in, the
    // tile below moves off into the gap ahead.
    auto change = [&](float z) {
        const int k = static_cast<int>(z) / 2;
        const size_t tile = static_cast<size_t>(k);
        if (static_cast<int>(z) % 2 != 0 || std::abs(tileZ[tile] - z) > 0.0F) {
            return;
        }
        if (!present[tile]) {
            tiles[tile]->gameObject().SetActive(true);
            present[tile] = true;
        } else if (k % 5 == 0) {
            tiles[tile]->gameObject().SetActive(false);
            present[tile] = false;
        } else if (k % 5 == 4) {
            tileZ[tile] += 1.0F;
            tiles[tile]->transform().SetPosition({0, -0.5F, tileZ[tile]});
            physics.SyncTransforms();
        }
    };
    for (int step = 0; step < 80; ++step) {
        // Over tile centres and gap centres in turn, never at an edge.
        const float z = static_cast<float>(step);
        SCOPED_TRACE(z);
        expectLevel(z);
        change(z);
        expectLevel(z);
    }
}

TEST_F(PhysicsFixture, RayOnARotatedBoxReportsTheFaceNormal) {
    BoxCollider& box = Box("Tilted", {0, 0, 0}, {2, 2, 2});
    box.transform().SetRotation(engine::EulerDegrees({0, 45, 0}));
    physics.SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({-5, 0, 0}, {1, 0, 0}, 10, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 5.0F - std::sqrt(2.0F), 1e-3F);  // it meets the edge
    ASSERT_TRUE(physics.Raycast({-5, 0, -5}, {1, 0, 1}, 20, LayerMask::Everything(), hit));
    const float s = std::sqrt(0.5F);
    ExpectNear(hit.normal, {-s, 0, -s}, 1e-3F);
    EXPECT_NEAR(hit.distance, std::sqrt(50.0F) - 1.0F, 1e-3F);
}

class OverlapTest : public PhysicsFixture {};

TEST_F(OverlapTest, FindsExactlyTheCollidersTouchingTheBall) {
    // Ball of radius 1 at the origin.
    BoxCollider& faceNear = Box("FaceNear", {1.4F, 0, 0}, {1, 1, 1});  // face at 0.9
    Box("FaceFar", {-1.6F, 0, 0}, {1, 1, 1});                          // face at 1.1
    // Its bounds reach into the ball's, its nearest corner (0.8, 0.8) is 1.13 away.
    Box("Corner", {1.3F, 1.3F, 0}, {1, 1, 1});
    GameObject& ballObject = Make("Ball", {0, 0, 1.4F});
    auto& ball = ballObject.AddComponent<SphereCollider>();
    ball.SetRadius(0.5F);
    GameObject& capsuleObject = Make("Capsule", {0, -2.2F, 0});
    auto& capsule = capsuleObject.AddComponent<CapsuleCollider>();
    capsule.SetHeight(2.6F);  // reaches up to y = -0.9
    Box("OtherLayer", {0, 0, -1.2F}, {1, 1, 1}, 15);
    BoxCollider& zone = Box("Zone", {0, 1.2F, 0}, {1, 1, 1}, 0, true);
    physics.SyncTransforms();

    std::array<Collider*, 8> found{};
    const LayerMask mask = LayerMask::Of(0);
    int n = physics.OverlapSphereNonAlloc({0, 0, 0}, 1.0F, found.data(), 8, mask,
                                          QueryTriggerInteraction::Ignore);
    std::vector<Collider*> got(found.begin(), found.begin() + n);
    std::sort(got.begin(), got.end());
    std::vector<Collider*> want{&faceNear, &ball, &capsule};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);

    n = physics.OverlapSphereNonAlloc({0, 0, 0}, 1.0F, found.data(), 8, mask,
                                      QueryTriggerInteraction::Collide);
    EXPECT_EQ(n, 4);
    EXPECT_NE(std::find(found.begin(), found.begin() + n, &zone), found.begin() + n);
}

TEST_F(OverlapTest, AFullBufferStopsTheSearchAndKeepsTheRestOfIt) {
    Box("A", {0.5F, 0, 0}, {1, 1, 1});
    Box("B", {-0.5F, 0, 0}, {1, 1, 1});
    std::array<Collider*, 2> found{nullptr, nullptr};
    EXPECT_EQ(physics.OverlapSphereNonAlloc({0, 0, 0}, 0.2F, found.data(), 1), 1);
    EXPECT_NE(found[0], nullptr);
    EXPECT_EQ(found[1], nullptr);
    // Nothing found: the buffer keeps its old entry, as the water probe relies on.
    Collider* kept = found[0];
    EXPECT_EQ(physics.OverlapSphereNonAlloc({50, 0, 0}, 0.2F, found.data(), 1), 0);
    EXPECT_EQ(found[0], kept);
    EXPECT_EQ(physics.OverlapSphereNonAlloc({0, 0, 0}, 0.2F, found.data(), 0), 0);
    EXPECT_EQ(physics.OverlapSphereNonAlloc({0, 0, 0}, 0.2F, nullptr, 1), 0);
}

TEST_F(OverlapTest, ProbeQueriesAllocateNothing) {
    for (int i = 0; i < 50; ++i) {
        Box("Ground" + std::to_string(i), {0, -0.5F, static_cast<float>(i) * 2}, {2, 1, 2},
            kGround);
        Box("Water" + std::to_string(i), {4, -0.5F, static_cast<float>(i) * 2}, {2, 1, 2}, kWater,
            true);
    }
    Rigidbody& racer = Ball("Racer", {0, 1, 0}, 0.5F, false, 10);
    racer.SetVelocity({0, 0, 3});
    Steps(2);
    std::array<Collider*, 1> buffer{};
    auto probe = [&] {
        const Vec3 p = racer.transform().position();
        const Vec3 up = p + Vec3(0, 1, 0);
        RaycastHit hit;
        int found = 0;
        found += physics.Raycast(up, {0, -1, 0}, 1.1F, kGroundMask, hit) ? 1 : 0;
        found += physics.Raycast(up, {0, -0.7071F, 0.7071F}, 3, kGroundMask, hit) ? 1 : 0;
        found += physics.Raycast(up, {0, 0, 1}, 2, kGroundMask, hit) ? 1 : 0;
        found += physics.Raycast(p, {0, 0, 1}, 2, kGroundMask, hit) ? 1 : 0;
        const std::array<engine::Ray, 2> rays{{{up, {0, -1, 0}, 1.1F}, {p, {0, 0, 1}, 2}}};
        std::array<bool, 2> hits{};
        physics.RaycastEach(rays, kGroundMask, hits);
        found += hits[0] ? 1 : 0;
        found += physics.OverlapSphereNonAlloc(p + Vec3(4, -1, 0), 0.1F, buffer.data(), 1,
                                               LayerMask::Of(kWater));
        return found;
    };
    probe();  // first use may size Bullet's ray stacks
    const int64_t before = AllocationCount();
    int found = 0;
    for (int i = 0; i < 100; ++i) {
        found += probe();
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_GT(found, 100);  // the probe really did hit things
    EXPECT_NE(buffer[0], nullptr);
}

}  // namespace
}  // namespace physics_test
