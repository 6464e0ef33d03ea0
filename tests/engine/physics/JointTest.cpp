/*
 * Checks that a joint holds two bodies together, that it is connected only while it and both
 * bodies take part in the simulation, and that it lets go cleanly when either side or the world is
 * destroyed. Body and Connect build the scenes with gravity off, so pushes alone move things. A
 * joint becomes connected during a fixed step, which is why tests step once after making or
 * re-enabling one, whereas disabling a joint or a body is expected to disconnect it at once.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/physics/Joint.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::Joint;

// Two free bodies a metre apart along x, the second hanging from the first by a joint halfway.
class JointTest : public PhysicsFixture {
protected:
    // Cubes of 0.5 on centres a metre apart leave a gap of 0.5, so at the start contact between
    // them plays no part.
    Rigidbody& Body(const std::string& name, const Vec3& position) {
        GameObject& o = Make(name, position);
        o.SetActive(false);
        auto& rb = o.AddComponent<Rigidbody>();
        rb.useGravity = false;
        o.AddComponent<BoxCollider>().SetSize({0.5F, 0.5F, 0.5F});
        o.SetActive(true);
        return rb;
    }
    // The joint sits on the first body's object, with the anchor in that object's local space:
    // (-0.5, 0, 0) on B at x = 1 is the world point x = 0.5, halfway to A. The object is inactive
    // meanwhile so the joint joins with its fields set.
    Joint& Connect(Rigidbody& from, Rigidbody& to, const Vec3& anchor) {
        GameObject& o = from.gameObject();
        o.SetActive(false);
        auto& joint = o.AddComponent<Joint>();
        joint.connectedBody = &to;
        joint.anchor = anchor;
        o.SetActive(true);
        return joint;
    }
    float Gap() const { return glm::length(b->transform().position() - a->transform().position()); }

    // These initialisers run after the fixture base is constructed, so the world they create
    // objects in already exists.
    Rigidbody* a = &Body("A", {0, 2, 0});
    Rigidbody* b = &Body("B", {1, 2, 0});
};

struct PushCase {
    const char* name;
    Vec3 push;     // a change of velocity given to B alone
    bool jointed;  // whether B hangs from A
};

class JointPushTest : public JointTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(JointPushTest, JointedBodiesStayTogetherWhenOneIsPushed) {
    const PushCase& c = GetParam();
    if (c.jointed) {
        Connect(*b, *a, {-0.5F, 0, 0});
    }
    // Gives the joint a step to connect before the push.
    Steps(1);
    b->AddForce(c.push, ForceMode::VelocityChange);
    float widest = Gap();
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        // The widest gap of the whole run is kept, because bodies that drift apart and are pulled
        // back would look fine at the end.
        widest = std::max(widest, Gap());
    }
    if (c.jointed) {
        EXPECT_LT(widest, 1.1F) << "the joint lets the bodies drift apart";
        // What pushed B drags A along: the pair moves off together.
        const Vec3 middle = (a->transform().position() + b->transform().position()) * 0.5F;
        EXPECT_GT(glm::length(middle - Vec3{0.5F, 2, 0}), 1.0F);
        EXPECT_GT(glm::length(a->velocity()), 0.5F);
    } else {
        // At 6 units a second for two seconds B ends far beyond 3, which proves the push is strong
        // enough to test the joint.
        EXPECT_GT(widest, 3.0F) << "without a joint the push should separate them";
        EXPECT_LT(glm::length(a->velocity()), 1e-4F);
    }
}

INSTANTIATE_TEST_SUITE_P(Pushes, JointPushTest,
                         ::testing::Values(PushCase{"AwayAlongTheJoint", {6, 0, 0}, true},
                                           PushCase{"Sideways", {0, 0, 6}, true},
                                           PushCase{"Up", {0, 6, 0}, true},
                                           PushCase{"TowardsTheOther", {-6, 0, 0}, true},
                                           PushCase{"AwayWithoutAJoint", {6, 0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointTest, AJointIsInTheSimulationOnlyWhileItAndBothItsBodiesAre) {
    Joint& joint = Connect(*b, *a, {-0.5F, 0, 0});
    Steps(1);
    EXPECT_TRUE(joint.connected());
    EXPECT_EQ(physics.connectedJointCount(), 1);

    // Checked before a step as well: the joint must leave along with the body, not at the next
    // step.
    a->SetEnabled(false);
    EXPECT_FALSE(joint.connected()) << "a body leaving takes the joint out with it";
    EXPECT_EQ(physics.connectedJointCount(), 0);
    Steps(1);
    a->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(joint.connected()) << "and its return brings the joint back";

    joint.SetEnabled(false);
    EXPECT_EQ(physics.connectedJointCount(), 0);
    b->AddForce({6, 0, 0}, ForceMode::VelocityChange);
    Steps(50);
    EXPECT_GT(Gap(), 2.0F) << "a disabled joint holds nothing";
    // The bodies are now far apart, and the joint is still expected to connect.
    joint.SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(joint.connected());
}

TEST_F(JointTest, AJointMadeAnewHoldsTheBodiesWhereTheyLieThen) {
    Joint& joint = Connect(*b, *a, {-0.5F, 0, 0});
    Steps(1);
    joint.SetEnabled(false);
    // Moved while the joint is off, so reconnecting has to work out A's side of the anchor again;
    // the first connection had it at x = 0.5.
    b->transform().SetPosition({2, 2, 0});  // a metre further off: the anchor is now at x = 1.5
    joint.SetEnabled(true);
    Steps(1);
    b->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    float worst = 0.0F;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        // The same joint point seen from each body. The distance between the two is how far the
        // joint has been pulled open.
        const Vec3 onA = a->transform().TransformPoint({1.5F, 0, 0});
        const Vec3 onB = b->transform().TransformPoint({-0.5F, 0, 0});
        worst = std::max(worst, glm::length(onA - onB));
    }
    EXPECT_LT(worst, 0.05F) << "the bodies should turn about the anchor where it was remade";
    EXPECT_GT(glm::length(a->velocity()), 0.1F);
}

TEST_F(JointTest, DestroyingEitherSideOrTheWorldLeavesNothingBehind) {
    // A chain of three: B carries a joint to A, and C carries one to B, so B survives the loss of
    // both neighbours.
    Rigidbody& c = Body("C", {2, 2, 0});
    Connect(*b, *a, {-0.5F, 0, 0});
    Connect(c, *b, {-0.5F, 0, 0});
    Steps(1);
    EXPECT_EQ(physics.connectedJointCount(), 2);

    world.Destroy(a->gameObject());  // the body another object's joint hangs from
    Steps(1);
    EXPECT_EQ(physics.connectedJointCount(), 1);
    world.Destroy(c.gameObject());  // the object that carries the joint
    Steps(1);
    EXPECT_EQ(physics.connectedJointCount(), 0);
    b->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    Steps(10);
    // Ten steps at speed 1 add 0.2 to B's starting x of 1; a leftover joint would hold it back.
    EXPECT_GT(b->transform().position().x, 1.1F) << "B moves on its own";

    // A world torn down with its joints connected must let go of them before its bodies.
    auto other = std::make_unique<engine::World>();
    // A second world, so that its teardown happens inside the test instead of after it.
    other->AddServer(std::make_unique<PhysicsServer>());
    std::array<Rigidbody*, 2> bodies{};
    for (int i = 0; i < 2; ++i) {
        GameObject& o = other->CreateGameObject("Bone" + std::to_string(i));
        o.transform().SetPosition({static_cast<float>(i), 0, 0});
        bodies[static_cast<size_t>(i)] = &o.AddComponent<Rigidbody>();
        o.AddComponent<BoxCollider>();
    }
    bodies[1]->gameObject().AddComponent<Joint>().connectedBody = bodies[0];
    other->Step(kStep);
    EXPECT_EQ(other->GetServer<PhysicsServer>()->connectedJointCount(), 1);
    other.reset();
}

// Three ways to lack a second body: the joint's own object has no Rigidbody, nothing is connected,
// or the joint is connected to its own body.
TEST_F(JointTest, AJointWithoutABodyOnEitherSideWaitsAndHoldsNothing) {
    GameObject& loose = Make("Loose", {5, 2, 0});
    auto& joint = loose.AddComponent<Joint>();
    joint.connectedBody = a;
    auto& self = b->gameObject().AddComponent<Joint>();  // connected to nothing
    Steps(5);
    EXPECT_FALSE(joint.connected());
    EXPECT_FALSE(self.connected());
    EXPECT_EQ(physics.connectedJointCount(), 0);
    self.connectedBody = b;  // to its own body
    Steps(1);
    EXPECT_FALSE(self.connected());
}

}  // namespace
}  // namespace physics_test
