/*
 * Drives carts made of one body with colliders on child objects, and plain static colliders, then
 * checks by raycast, overlap and trigger messages that the simulation has followed. A moved
 * transform reaches the physics server through a fixed step or an explicit SyncTransforms, so
 * tests move something, sync, then query; colliders joining or leaving are expected to show at
 * once. BuildCart fills the pointers the compound tests share, while the static tests build their
 * scenes from the fixture's helpers. Expected values follow from the 0.02 second step (50 steps
 * are one second) and from half box sizes.
 */
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/RaycastHit.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physics_test {
namespace {

class CompoundTest : public PhysicsFixture {
protected:
    // A body with no collider of its own and two boxes on children, offset sideways and down.
    void BuildCart(const Vec3& at, bool bodyLast) {
        cart = &Make("Cart", at);
        // The cart stays inactive while it is put together, so the body and both colliders join
        // the simulation together with their fields already set.
        cart->SetActive(false);
        if (!bodyLast) {
            body = &cart->AddComponent<Rigidbody>();
        }
        GameObject& left = world.CreateGameObject("Left", &cart->transform());
        left.transform().SetLocalPosition({-1, -1, 0});
        leftBox = &left.AddComponent<BoxCollider>();
        GameObject& right = world.CreateGameObject("Right", &cart->transform());
        right.transform().SetLocalPosition({1, -1, 0});
        rightBox = &right.AddComponent<BoxCollider>();
        // The same cart in the other order: the body arrives when both colliders already exist and
        // has to claim them.
        if (bodyLast) {
            body = &cart->AddComponent<Rigidbody>();
        }
        // With rotation frozen and gravity off the cart goes just where its velocity sends it. A
        // test that wants it to fall turns gravity back on after the build.
        body->freezeRotation = true;
        body->useGravity = false;
        cart->SetActive(true);
    }

    // These are null until BuildCart has run, and they point at objects that belong to the
    // fixture's world.
    GameObject* cart = nullptr;
    Rigidbody* body = nullptr;
    BoxCollider* leftBox = nullptr;
    BoxCollider* rightBox = nullptr;
};

TEST_F(CompoundTest, ChildCollidersMoveWithTheBodyAsOne) {
    Box("Ground", {0, -0.5F, 0}, {20, 1, 20});
    BuildCart({0, 5, 0}, false);
    // Two colliders but a single body: the children must not be given bodies of their own.
    EXPECT_EQ(physics.bodyCount(), 1);
    EXPECT_EQ(leftBox->attachedRigidbody(), body);
    EXPECT_EQ(rightBox->attachedRigidbody(), body);
    body->useGravity = true;
    // Three seconds, enough to fall the 3.5 units from 5 to 1.5 and come to rest.
    Steps(150);
    // The boxes (half height 0.5, one unit below the body) rest on the ground's top at 0.
    EXPECT_NEAR(cart->transform().position().y, 1.5F, 0.05F);

    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({1, 10, 0}, {0, -1, 0}, 20, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider, rightBox);
    EXPECT_EQ(hit.rigidbody(), body);
    // The top of the right box: body at 1.5, box centre one lower at 0.5, plus half a height gives
    // 1.0.
    EXPECT_NEAR(hit.point.y, 1.0F, 0.06F);
    ASSERT_TRUE(physics.Raycast({-1, 10, 0}, {0, -1, 0}, 20, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider, leftBox);
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider->name(), "Ground");  // between the two boxes there is nothing
}

TEST_F(CompoundTest, ABodyAddedAfterItsCollidersTakesThemOver) {
    BuildCart({0, 0, 0}, true);
    EXPECT_EQ(leftBox->attachedRigidbody(), body);
    body->SetVelocity({0, 0, 2});
    Steps(50);
    // 50 steps of 0.02 s at speed 2 carry the cart, and the child's bounds with it, to z = 2.
    EXPECT_NEAR(leftBox->bounds().center.z, 2.0F, 1e-3F);
    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({-1, -1, 10}, {0, 0, -1}, 20, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider, leftBox);
    // The ray comes from z = 10 towards -z, so it meets the far face of the unit box: 2 + 0.5.
    EXPECT_NEAR(hit.point.z, 2.5F, 1e-3F);
}

// While a body moves without turning its members keep their rotation and box size from step
// to step; a turn, after any number of such steps, must still carry both.
TEST_F(CompoundTest, MembersTurnWithTheBodyAfterMovingStraight) {
    BuildCart({0, 0, 0}, false);
    // Centred at x = -1 with half length 1.5, the box now covers x from -2.5 to 0.5 and z from
    // -0.5 to 0.5 relative to the cart.
    leftBox->SetSize({3, 1, 1});  // long across the cart
    body->SetVelocity({0, 0, 2});
    Steps(10);
    // True only if the left box is the first thing below the point; a hit on the right box counts
    // as a miss.
    auto leftHitFrom = [&](const Vec3& above) {
        engine::RaycastHit hit;
        return physics.Raycast(above, {0, -1, 0}, 20, LayerMask::Everything(), hit) &&
               hit.collider == leftBox;
    };
    // Probe points are taken relative to the cart's present position, because it has already moved
    // 0.4 along z.
    const Vec3 straight = cart->transform().position();
    EXPECT_TRUE(leftHitFrom(straight + Vec3(-2.2F, 10, 0)));
    // The control probe: z = 1.2 lies outside the half width of 0.5, so a box that had turned too
    // early would show here.
    EXPECT_FALSE(leftHitFrom(straight + Vec3(-1, 10, 1.2F)));

    // A quarter turn takes the box centre from (-1, -1, 0) to (0, -1, 1), and its long side now
    // covers z from -0.5 to 2.5. Frozen rotation does not stop the transform from being set
    // directly.
    cart->transform().SetRotation(engine::EulerDegrees({0, 90, 0}));  // the left box now in front
    Steps(1);
    const Vec3 turned = cart->transform().position();
    EXPECT_TRUE(leftHitFrom(turned + Vec3(0, 10, 2.2F)));
    // This point was over the box before the turn; now x = -1.2 is beyond its half width of 0.5,
    // so a stale rotation would fail here.
    EXPECT_FALSE(leftHitFrom(turned + Vec3(-1.2F, 10, 1)));
    EXPECT_NEAR(leftBox->bounds().extents.z, 1.5F, 1e-4F);
    // Straight steps again after the turn: the new rotation has to persist, not just appear for
    // one step.
    Steps(5);
    const Vec3 later = cart->transform().position();
    EXPECT_GT(later.z, turned.z);
    EXPECT_TRUE(leftHitFrom(later + Vec3(0, 10, 2.2F)));
}

TEST_F(CompoundTest, DisablingTheBodyLeavesItsCollidersStatic) {
    BuildCart({0, 0, 0}, false);
    body->SetVelocity({0, 0, 2});
    body->SetEnabled(false);
    EXPECT_EQ(leftBox->attachedRigidbody(), nullptr);
    EXPECT_EQ(physics.bodyCount(), 0);
    // Both colliders stay in the simulation without a body to move them.
    EXPECT_EQ(physics.colliderCount(), 2);
    Steps(10);
    EXPECT_FLOAT_EQ(cart->transform().position().z, 0.0F);
    body->SetEnabled(true);
    EXPECT_EQ(leftBox->attachedRigidbody(), body);
    Steps(50);
    EXPECT_NEAR(cart->transform().position().z, 2.0F, 1e-3F);  // the velocity was kept
}

class StaticMoveTest : public PhysicsFixture {
protected:
    // Result buffer for the overlap queries, with room for a single collider.
    std::array<Collider*, 1> found{};
};

TEST_F(StaticMoveTest, MovingAStaticColliderMovesItInTheSimulation) {
    BoxCollider& wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10, LayerMask::Everything()));
    wall.transform().SetPosition({0, 0, 50});
    Steps(1);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10, LayerMask::Everything()));
    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 49.5F, 1e-3F);

    // A moving parent carries its static children too, and the shape follows its fields.
    GameObject& holder = Make("Holder", {0, 0, 0});
    // The wall is at z = 50 and the holder at the origin, so moving the holder to -40 brings the
    // wall to 10. With depth 3 its near face is then at 8.5.
    wall.transform().SetParent(&holder.transform());
    holder.transform().SetPosition({0, 0, -40});
    wall.SetSize({4, 4, 3});
    // Syncs without a step, so queries can see the edits while no simulated time passes.
    physics.SyncTransforms();
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 8.5F, 1e-3F);
}

// Static colliders are only re-read when a transform on their way to the root changed: every
// kind of change, at every level, must still reach the queries and the trigger pass.
TEST_F(StaticMoveTest, ChangesAnywhereUpTheHierarchyReachQueriesAndTriggers) {
    GameObject& grand = Make("Grand", {0, 0, 0});
    GameObject& parent = world.CreateGameObject("Parent", &grand.transform());
    GameObject& wallObject = world.CreateGameObject("Wall", &parent.transform());
    wallObject.SetActive(false);
    auto& wall = wallObject.AddComponent<BoxCollider>();
    wall.SetSize({4, 4, 1});
    wallObject.SetActive(true);
    GameObject& elsewhere = Make("Elsewhere", {0, 0, 30});
    engine::RaycastHit hit;
    // Steps once so the change is picked up, then measures; -1 stands for a miss and matches none
    // of the expected distances.
    auto distanceAhead = [&] {
        Steps(1);
        return physics.Raycast({0, 0, -20}, {0, 0, 1}, 100, LayerMask::Everything(), hit)
                   ? hit.distance
                   : -1.0F;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        float distance;  // from z = -20 to the wall's near face
    };
    // The cases run in order on one scene and each starts from what the previous ones left, so
    // moving or removing one changes the distances after it.
    const std::vector<Case> cases = {
        {"grandparent moved",
         [&] {
             // Wall centre at 5, half depth 0.5: the near face at 4.5 is 24.5 from z = -20.
             grand.transform().SetPosition({0, 0, 5});
         },
         24.5F},
        {"parent moved",
         [&] {
             parent.transform().SetLocalPosition({0, 0, 2});
         },
         26.5F},
        {"grandparent scaled",
         [&] {
             // The scale doubles both the parent's offset and the wall's depth: centre 5 + 2 * 2 =
             // 9, near face 9 - 1 = 8, distance 28.
             grand.transform().SetLocalScale({1, 1, 2});
         },
         28},
        {"parent turned",
         [&] {
             // The side of length 4 now lies along z and is expected unstretched by the
             // grandparent's scale: 9 - 2 = 7, distance 27.
             parent.transform().SetLocalEulerAngles({0, 90, 0});
         },
         27},
        {"parent turned back", [&] { parent.transform().SetLocalRotation(Quat(1, 0, 0, 0)); }, 28},
        {"parent reparented", [&] { parent.transform().SetParent(&elsewhere.transform(), false); },
         51.5F},
        {"new grandparent moved",
         [&] {
             // The parent kept its local offset of 2 under the new, unscaled grandparent, so the
             // wall is at 42 and its face at 41.5.
             elsewhere.transform().SetPosition({0, 0, 40});
         },
         61.5F},
        {"wall reparented", [&] { wallObject.transform().SetParent(&grand.transform(), false); },
         24},
        {"old parent moved",
         [&] {
             // The wall no longer hangs from this parent, so the distance must stay at 24.
             parent.transform().SetLocalPosition({0, 0, 9});
         },
         24},
        {"wall resized, nothing moved",
         [&] {
             // Depth 3 doubled by the grandparent's scale is 6, so the near face is at 5 - 3 = 2.
             wall.SetSize({4, 4, 3});
         },
         22},
        {"wall switched off, moved, switched on",
         [&] {
             // The move happens while the collider is out of the simulation, so re-enabling must
             // read the transform afresh.
             wall.SetEnabled(false);
             grand.transform().SetPosition({0, 0, 6});
             wall.SetEnabled(true);
         },
         23},
        {"wall object deactivated, moved, activated",
         [&] {
             wallObject.SetActive(false);
             // Local z = 1 is doubled by the scale: centre 6 + 2 = 8, near face 8 - 3 = 5,
             // distance 25.
             wallObject.transform().SetLocalPosition({0, 0, 1});
             wallObject.SetActive(true);
         },
         25},
    };
    EXPECT_NEAR(distanceAhead(), 19.5F, 1e-3F);
    for (const Case& c : cases) {
        c.change();
        EXPECT_NEAR(distanceAhead(), c.distance, 1e-3F) << c.what;
    }

    // A trigger carried onto a resting ball by its parent enters it.
    Rigidbody& ball = Ball("Ball", {10, 0, 0}, 0.5F);
    auto& ballLog = ball.gameObject().AddComponent<TriggerLog>();
    GameObject& carrier = Make("Carrier", {10, 0, 20});
    GameObject& zone = world.CreateGameObject("Zone", &carrier.transform());
    zone.SetActive(false);
    auto& zoneBox = zone.AddComponent<BoxCollider>();
    zoneBox.SetTrigger(true);
    zone.SetActive(true);
    Steps(2);
    EXPECT_EQ(ballLog.enters(), 0);
    // The unit zone now covers z from 0 to 1 and overlaps the ball of radius 0.5 at z = 0. Only
    // the parent was moved, not the zone itself.
    carrier.transform().SetPosition({10, 0, 0.5F});
    Steps(1);
    EXPECT_EQ(ballLog.enters(), 1);
}

TEST_F(StaticMoveTest, QueriesFindEveryColliderOfALargeLevelAndForgetRemovedOnes) {
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 300; ++i) {
        // Rows of 20 boxes, 3 units apart, so a ray or small sphere at one centre cannot touch a
        // neighbour. The integer division i / 20 picks the row.
        boxes.push_back(&Box("Box" + std::to_string(i),
                             {static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3},
                             {1, 1, 1}));
        if (i == 150) {
            // A query half-way through, then more colliders: the search tree is rebuilt.
            EXPECT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10, LayerMask::Everything()));
        }
    }
    engine::RaycastHit hit;
    for (int i = 0; i < 300; ++i) {
        const Vec3 above(static_cast<float>(i % 20) * 3, 5, static_cast<float>(i / 20) * 3);
        ASSERT_TRUE(physics.Raycast(above, {0, -1, 0}, 10, LayerMask::Everything(), hit)) << i;
        EXPECT_EQ(hit.collider, boxes[static_cast<size_t>(i)]);
        EXPECT_NEAR(hit.distance, 4.5F, 1e-4F);
    }
    // One box is deactivated and the next destroyed; both must vanish from queries without a step
    // in between.
    boxes[42]->gameObject().SetActive(false);
    world.DestroyImmediate(boxes[43]->gameObject());
    for (int i : {42, 43}) {
        const Vec3 at(static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3);
        EXPECT_FALSE(physics.Raycast(at + Vec3(0, 5, 0), {0, -1, 0}, 10, LayerMask::Everything()));
        EXPECT_EQ(physics.OverlapSphereNonAlloc(at, 0.2F, found.data(), 1, LayerMask::Everything()),
                  0);
    }
    // Box 44, the neighbour of the two removed ones, is at (12, 0, 6) and must still be found.
    EXPECT_TRUE(physics.Raycast({3 * 4, 5, 3 * 2}, {0, -1, 0}, 10, LayerMask::Everything()));
}

TEST_F(StaticMoveTest, RaysAndOverlapsFindBodiesWhereTheyAreNow) {
    Rigidbody& ball = Ball("Ball", {0, 0, 0}, 0.5F);
    ball.SetVelocity({0, 0, 10});
    Steps(50);  // one second: now at z = 10
    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 5, 10}, {0, -1, 0}, 10, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider, ball.gameObject().GetComponent<SphereCollider>());
    EXPECT_NEAR(hit.distance, 4.5F, 1e-3F);
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10, LayerMask::Everything()));
    // The ball's surface is at 10.5, 0.1 from the centre of this sphere of radius 0.2, so they
    // overlap.
    EXPECT_EQ(physics.OverlapSphereNonAlloc({0, 0, 10.6F}, 0.2F, found.data(), 1,
                                            LayerMask::Everything()),
              1);
    EXPECT_EQ(
        physics.OverlapSphereNonAlloc({0, 0, 0}, 0.2F, found.data(), 1, LayerMask::Everything()),
        0);
}

TEST_F(StaticMoveTest, BodyStopsAgainstAWallMovedIntoItsWay) {
    BoxCollider& wall = Box("Wall", {10, 0, 5}, {4, 4, 1});
    Rigidbody& ball = Ball("Racer", {0, 0, 0}, 0.5F);
    auto drive = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            // Set again before each step, since contact with the wall would otherwise use up the
            // velocity and the ball would stop pressing.
            ball.SetVelocity({0, 0, 5});  // as the racer's movement does every frame
            Steps(1);
        }
    };
    drive(10);
    // The ball has reached about z = 1 when the wall appears ahead of it; unhindered, the next two
    // seconds would take it to about 11.
    wall.transform().SetPosition({0, 0, 5});
    drive(100);
    // The wall's near face at 4.5 less the ball's radius of 0.5 leaves its centre at 4.0.
    EXPECT_LT(ball.transform().position().z, 4.1F);
    EXPECT_GT(ball.transform().position().z, 3.9F);
}

}  // namespace
}  // namespace physics_test
