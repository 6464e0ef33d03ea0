/*
 * Runs bodies through a fixed number of physics steps and checks where they end up and how fast
 * they move. The tests build bodies in the fixture's world, set velocities, forces, flags or
 * transforms, then call Steps. Fifty steps make one second, so expected distances follow from
 * speed times time. Some settings are given a step of their own before the push or spin that
 * depends on them.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physics_test {
namespace {

using engine::ForceMode;

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, FallingBodyComesToRestOnStaticBox) {
    Box("Ground", {0, 0, 0}, {10, 1, 10});  // top at y = 0.5
    Rigidbody& ball = Ball("Ball", {0, 5, 0}, 0.5F, true);
    Steps(150);
    // At rest the centre sits one radius above the top of the box: 0.5 + 0.5 = 1.
    EXPECT_NEAR(ball.transform().position().y, 1.0F, 0.05F);
    EXPECT_NEAR(ball.velocity().y, 0.0F, 0.05F);
    EXPECT_NEAR(ball.transform().position().x, 0.0F, 1e-3F);
}

TEST_F(RigidbodyTest, BodyDrivenByVelocityMovesByVelocityTimesTime) {
    Rigidbody& ball = Ball("Racer", {0, 1, 0}, 0.5F);
    ball.SetVelocity({0, 0, 5});
    Steps(50);  // one second
    ExpectNear(ball.transform().position(), {0, 1, 5}, 1e-3F);
    ExpectNear(ball.velocity(), {0, 0, 5}, 1e-4F);
}

TEST_F(RigidbodyTest, GravityIsSettableAndUseGravityOffIgnoresIt) {
    physics.SetGravity({0, -1, 0});
    Rigidbody& falling = Ball("Falling", {0, 10, 0}, 0.5F, true);
    Rigidbody& floating = Ball("Floating", {5, 10, 0}, 0.5F, false);
    Steps(50);
    // 50 steps of 0.02 s at -1 per second squared add up to -1.
    EXPECT_NEAR(falling.velocity().y, -1.0F, 1e-3F);
    EXPECT_FLOAT_EQ(floating.transform().position().y, 10.0F);
}

TEST_F(RigidbodyTest, VelocitySetBeforeJoiningIsKept) {
    GameObject& o = Make("Late", {0, 0, 0});
    // Inactive while it is put together, so the velocity is written before the body enters the
    // simulation; losing it on activation would leave x at 0.
    o.SetActive(false);
    auto& rb = o.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.SetVelocity({1, 0, 0});
    o.AddComponent<SphereCollider>();
    o.SetActive(true);
    Steps(50);
    EXPECT_NEAR(o.transform().position().x, 1.0F, 1e-3F);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsMovesIgnoresGravityAndPushesDynamicBodies) {
    GameObject& pusher = Make("Pusher", {0, 0, 0});
    pusher.SetActive(false);
    auto& rb = pusher.AddComponent<Rigidbody>();
    rb.isKinematic = true;
    pusher.AddComponent<BoxCollider>();
    pusher.SetActive(true);
    Rigidbody& crate = Ball("Crate", {1.6F, 0, 0}, 0.5F);

    rb.MovePosition({0.5F, 0, 0});
    EXPECT_FLOAT_EQ(pusher.transform().position().x, 0.0F);  // the move waits for the step
    Steps(1);
    ExpectNear(pusher.transform().position(), {0.5F, 0, 0}, 1e-5F);
    // 24 moves of 0.1 per 0.02 s step, ending at x = 2.9.
    for (int i = 2; i <= 25; ++i) {
        rb.MovePosition({0.5F + 0.1F * static_cast<float>(i - 1), 0, 0});  // 5 units/s
        Steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().y, 0.0F, 1e-6F);
    EXPECT_GT(crate.transform().position().x, 2.5F);  // shoved along, not passed through
    // The pusher ends at 2.9, so the crate must be beyond 3.8, which rules out one that is merely
    // overlapped.
    EXPECT_GT(crate.transform().position().x, pusher.transform().position().x + 0.9F);

    // A kinematic body moved through its transform goes there too.
    pusher.transform().SetPosition({-10, 3, 0});
    Steps(1);
    ExpectNear(rb.position(), {-10, 3, 0}, 1e-5F);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
    Rigidbody& ball = Ball("Ball", {0, 0, 0}, 0.5F);
    ball.SetVelocity({0, 0, 1});
    Steps(5);
    ball.transform().SetPosition({20, 0, 0});
    Steps(5);
    // The teleport puts z back from 0.1 to 0; five more steps at speed 1 bring it to 0.1 again, so
    // the velocity survived.
    ExpectNear(ball.transform().position(), {20, 0, 0.1F}, 1e-4F);
}

TEST_F(RigidbodyTest, ConstraintsHoldTheirAxes) {
    struct Case {
        engine::RigidbodyConstraints constraints;
        Vec3 expected;
    };
    const Case cases[] = {
        {engine::kConstraintsNone, {1, 1, 1}},
        {engine::kFreezePositionY, {1, 0, 1}},
        {static_cast<engine::RigidbodyConstraints>(engine::kFreezePositionX |
                                                   engine::kFreezePositionZ),
         {0, 1, 0}},
        {engine::kFreezePosition, {0, 0, 0}},
    };
    float x = 0;
    for (const Case& c : cases) {
        Rigidbody& rb = Ball("Constrained", {x, 0, 0}, 0.5F);
        rb.constraints = c.constraints;
        rb.SetVelocity({1, 1, 1});
        Steps(50);
        // A free axis travels 1 unit in the second and a frozen one 0, measured from this case's
        // own start.
        ExpectNear(rb.transform().position() - Vec3(x, 0, 0), c.expected, 1e-3F);
        world.DestroyImmediate(rb.gameObject());
        x += 10;
    }
}

TEST_F(RigidbodyTest, FrozenRotationDoesNotTurnTheBody) {
    Rigidbody& free = Ball("Free", {0, 0, 0}, 0.5F);
    // Only this ball is unlocked; the other keeps the frozen rotation that Ball gives it.
    free.freezeRotation = false;
    Rigidbody& frozen = Ball("Frozen", {5, 0, 0}, 0.5F);
    Steps(1);
    free.SetAngularVelocity({0, 3, 0});
    frozen.SetAngularVelocity({0, 3, 0});
    Steps(20);
    // 3 rad/s for 0.4 s is 1.2 rad, about 69 degrees; the low limit leaves room for damping.
    EXPECT_GT(std::abs(free.transform().eulerAngles().y), 10.0F);
    const Quat q = frozen.transform().rotation();
    EXPECT_FLOAT_EQ(q.w, 1.0F);
    EXPECT_FLOAT_EQ(q.y, 0.0F);
}

TEST_F(RigidbodyTest, AddForceModes) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one 0.02 s step, mass 2, push of 10
    };
    // Force and Impulse are divided by the mass, Force and Acceleration multiplied by the step:
    // 0.1, 0.2, 5 and 10.
    const Case cases[] = {
        {ForceMode::Force, 10.0F / 2.0F * kStep},
        {ForceMode::Acceleration, 10.0F * kStep},
        {ForceMode::Impulse, 10.0F / 2.0F},
        {ForceMode::VelocityChange, 10.0F},
    };
    float x = 0;
    for (const Case& c : cases) {
        Rigidbody& rb = Ball("Pushed", {x, 0, 0}, 0.5F);
        rb.mass = 2.0F;
        Steps(1);  // the new mass is taken up
        rb.AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4F) << static_cast<int>(c.mode);
        Steps(1);  // forces last one step only; velocity stays
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4F) << static_cast<int>(c.mode);
        x += 10;
    }
}

TEST_F(RigidbodyTest, DragSlowsTheBodyEveryStep) {
    Rigidbody& rb = Ball("Dragged", {0, 0, 0}, 0.5F);
    rb.drag = 5.0F;
    rb.SetVelocity({0, 0, 10});
    Steps(10);
    // Each step multiplies the speed by 1 - 5 * 0.02 = 0.9, so ten leave about 3.49; exponential
    // decay would give 3.68 and fail.
    EXPECT_NEAR(rb.velocity().z, 10.0F * std::pow(1.0F - 5.0F * kStep, 10.0F), 1e-3F);
}

TEST_F(RigidbodyTest, SetPositionTeleportsAtOnce) {
    Rigidbody& rb = Ball("Ball", {0, 0, 0}, 0.5F);
    rb.SetPosition({3, 4, 5});
    ExpectNear(rb.transform().position(), {3, 4, 5}, 1e-6F);
    engine::RaycastHit hit;
    // No step has run since SetPosition, so the ray shows that queries see the move too: the top
    // is at 4 + 0.5.
    ASSERT_TRUE(physics.Raycast({3, 10, 5}, {0, -1, 0}, 20, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.point.y, 4.5F, 1e-3F);
}

}  // namespace
}  // namespace physics_test
