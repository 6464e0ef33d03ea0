#include "engine/physics/RaycastHit.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physics_test {
namespace {

class CompoundTest : public PhysicsFixture {
protected:
    // A body with no collider of its own and two boxes on children, offset sideways and down.
    void BuildCart(const Vec3& at, bool bodyLast) {
        cart = &Make("Cart", at);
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
        if (bodyLast) {
            body = &cart->AddComponent<Rigidbody>();
        }
        body->freezeRotation = true;
        body->useGravity = false;
        cart->SetActive(true);
    }

    GameObject* cart = nullptr;
    Rigidbody* body = nullptr;
    BoxCollider* leftBox = nullptr;
    BoxCollider* rightBox = nullptr;
};

TEST_F(CompoundTest, ChildCollidersMoveWithTheBodyAsOne) {
    Box("Ground", {0, -0.5F, 0}, {20, 1, 20});
    BuildCart({0, 5, 0}, false);
    EXPECT_EQ(physics.bodyCount(), 1);
    EXPECT_EQ(leftBox->attachedRigidbody(), body);
    EXPECT_EQ(rightBox->attachedRigidbody(), body);
    body->useGravity = true;
    Steps(150);
    // The boxes (half height 0.5, one unit below the body) rest on the ground's top at 0.
    EXPECT_NEAR(cart->transform().position().y, 1.5F, 0.05F);

    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({1, 10, 0}, {0, -1, 0}, 20, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider, rightBox);
    EXPECT_EQ(hit.rigidbody(), body);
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
    EXPECT_NEAR(leftBox->bounds().center.z, 2.0F, 1e-3F);
    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({-1, -1, 10}, {0, 0, -1}, 20, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider, leftBox);
    EXPECT_NEAR(hit.point.z, 2.5F, 1e-3F);
}

TEST_F(CompoundTest, DisablingTheBodyLeavesItsCollidersStatic) {
    BuildCart({0, 0, 0}, false);
    body->SetVelocity({0, 0, 2});
    body->SetEnabled(false);
    EXPECT_EQ(leftBox->attachedRigidbody(), nullptr);
    EXPECT_EQ(physics.bodyCount(), 0);
    EXPECT_EQ(physics.colliderCount(), 2);
    Steps(10);
    EXPECT_FLOAT_EQ(cart->transform().position().z, 0.0F);
    body->SetEnabled(true);
    EXPECT_EQ(leftBox->attachedRigidbody(), body);
    Steps(50);
    EXPECT_NEAR(cart->transform().position().z, 2.0F, 1e-3F);  // the velocity was kept
}

class StaticMoveTest : public PhysicsFixture {};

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
    wall.transform().SetParent(&holder.transform());
    holder.transform().SetPosition({0, 0, -40});
    wall.size = {4, 4, 3};
    physics.SyncTransforms();
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 8.5F, 1e-3F);
}

TEST_F(StaticMoveTest, BodyStopsAgainstAWallMovedIntoItsWay) {
    BoxCollider& wall = Box("Wall", {10, 0, 5}, {4, 4, 1});
    Rigidbody& ball = Ball("Racer", {0, 0, 0}, 0.5F);
    auto drive = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            ball.SetVelocity({0, 0, 5});  // as the racer's movement does every frame
            Steps(1);
        }
    };
    drive(10);
    wall.transform().SetPosition({0, 0, 5});
    drive(100);
    EXPECT_LT(ball.transform().position().z, 4.1F);
    EXPECT_GT(ball.transform().position().z, 3.9F);
}

}  // namespace
}  // namespace physics_test
