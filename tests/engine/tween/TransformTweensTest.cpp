// Tweens of transforms: moves, full-turn rotations, punches, shakes and jumps, and what
// happens when the object goes away.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace engine::test {
namespace {

class TransformTweensTest : public TweenFixture {
protected:
    Transform& Make(const char* name = "Thing") { return world.CreateGameObject(name).transform(); }
    static void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4F) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
};

TEST_F(TransformTweensTest, MovesWorldLocalAndOneAxis) {
    Transform& parent = Make("Parent");
    parent.SetLocalPosition({10, 0, 0});
    Transform& child = world.CreateGameObject("Child", &parent).transform();
    tweens::Move(child, {0, 0, 4}, 1.0F).SetEase(Ease::Linear);
    Transform& other = Make();
    other.SetLocalPosition({1, 2, 3});
    tweens::LocalMoveY(other, 6.0F, 1.0F).SetEase(Ease::Linear);
    tweens::Scale(other, 3.0F, 1.0F).SetEase(Ease::Linear);
    Run(2);
    ExpectNear(child.position(), {5, 0, 2});
    ExpectNear(other.localPosition(), {1, 4, 3});
    ExpectNear(other.localScale(), {2, 2, 2});
    Run(2);
    ExpectNear(child.position(), {0, 0, 4});
    ExpectNear(child.localPosition(), {-10, 0, 4});
}

TEST_F(TransformTweensTest, FullTurnRotatesThroughEveryDegreeWhereFastDoesNot) {
    Transform& full = Make("Full");
    Transform& fast = Make("Fast");
    tweens::LocalRotate(full, {0, 360, 0}, 1.0F, RotateMode::FullTurn).SetEase(Ease::Linear);
    tweens::LocalRotate(fast, {0, 360, 0}, 1.0F, RotateMode::Fast).SetEase(Ease::Linear);
    Run(1);
    ExpectNear(full.forward(), {1, 0, 0});  // a quarter turn about y
    ExpectNear(fast.forward(), {0, 0, 1});  // 360 degrees is where it already is
    Run(1);
    ExpectNear(full.forward(), {0, 0, -1});
    Run(2);
    ExpectNear(full.forward(), {0, 0, 1});
}

TEST_F(TransformTweensTest, AddModesTurnAboutWorldOrLocalAxes) {
    Transform& world_ = Make("World");
    Transform& local = Make("Local");
    for (Transform* t : {&world_, &local}) {
        t->SetLocalRotation(EulerDegrees({0, 0, 90}));  // its own up now points along -x
    }
    tweens::LocalRotate(world_, {0, 90, 0}, 1.0F, RotateMode::WorldAxisAdd).SetEase(Ease::Linear);
    tweens::LocalRotate(local, {0, 90, 0}, 1.0F, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Run(4);
    ExpectNear(world_.forward(), {1, 0, 0});  // turned about the world's y
    ExpectNear(local.up(), {-1, 0, 0});       // turned about its own y: up stays put
    ExpectNear(local.forward(), {0, 1, 0});
}

TEST_F(TransformTweensTest, PunchSwingsOutAndReturnsToTheStart) {
    Transform& t = Make();
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({2, 0, 0});
    tweens::PunchScale(t, {0.5F, 0.5F, 0.5F}, 1.0F, 4, 1.0F).SetEase(Ease::Linear);
    tweens::PunchPosition(t, {0, 3, 0}, 1.0F, 4, 0.0F).SetEase(Ease::Linear);
    float largest = 1.0F;
    float lowestY = 0.0F;
    for (int i = 0; i < 64; ++i) {
        world.Step(1.0F / 64.0F);
        largest = std::max(largest, t.localScale().x);
        lowestY = std::min(lowestY, t.localPosition().y);
    }
    EXPECT_GT(largest, 1.4F);
    EXPECT_LE(largest, 1.5F + 1e-5F);
    EXPECT_GE(lowestY, 0.0F);  // no elasticity: it never swings past the start
    ExpectNear(t.localScale(), {1, 1, 1}, 0.0F);
    ExpectNear(t.localPosition(), {2, 0, 0}, 0.0F);
}

TEST_F(TransformTweensTest, ShakeStaysWithinItsStrengthAndEndsAtTheStart) {
    Transform& t = Make();
    t.SetLocalPosition({5, 5, 5});
    const Vec3 strength{20, 0, 2};
    tweens::ShakePosition(t, 0.5F, strength, 15, 90.0F, false).SetEase(Ease::Linear);
    float widest = 0.0F;
    for (int i = 0; i < 100; ++i) {
        world.Step(0.5F / 100.0F);
        const Vec3 offset = t.localPosition() - Vec3{5, 5, 5};
        EXPECT_LE(std::abs(offset.x), strength.x + 1e-4F);
        EXPECT_EQ(offset.y, 0.0F);
        EXPECT_LE(std::abs(offset.z), strength.z + 1e-4F);
        widest = std::max(widest, std::abs(offset.x));
    }
    EXPECT_GT(widest, 5.0F);
    ExpectNear(t.localPosition(), {5, 5, 5}, 0.0F);
}

TEST_F(TransformTweensTest, ShakeDrawsFromItsOwnGeneratorAndLeavesTheGamesAlone) {
    auto path = [this](uint32_t seed) {
        tweens.shakeRandom().InitState(seed);
        Transform& t = Make();
        tweens::ShakeRotation(t, 1.0F, {30, 30, 30});
        std::vector<Vec3> seen;
        for (int i = 0; i < 8; ++i) {
            world.Step(0.1F);
            seen.push_back(t.localEulerAngles());
        }
        return seen;
    };
    EXPECT_EQ(path(7), path(7));
    EXPECT_NE(path(7), path(8));

    // The game's generator gives next what it would have given without the shake.
    world.random().InitState(99);
    Random untouched(99);
    tweens::ShakePosition(Make(), 1.0F, {1, 1, 1}, 50);
    world.Step(0.1F);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(world.random().NextU32(), untouched.NextU32());
    }
}

TEST_F(TransformTweensTest, JumpPassesItsApexAndLandsOnTheEnd) {
    Transform& t = Make();
    tweens::Jump(t, {10, 1, 0}, 2.0F, 1, 1.0F).SetEase(Ease::Linear);
    Run(2);
    ExpectNear(t.position(), {5, 2.5F, 0});  // half way along and up by the full power
    Run(2);
    ExpectNear(t.position(), {10, 1, 0}, 0.0F);
}

TEST_F(TransformTweensTest, JumpGoesThroughAnyPositionSetter) {
    // A body that is moved only through its own setter, as a physics body is.
    struct Body {
        Vec3 position{0.0F};
        int moves = 0;
    } body;
    float highest = 0.0F;
    tweens
        .Jump([&] { return body.position; },
              [&](const Vec3& p) {
                  body.position = p;
                  ++body.moves;
                  highest = std::max(highest, p.y);
              },
              {0, -3, 6}, 1.0F, 2, 1.0F)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Late)
        .SetDelay(0.25F);
    Run(2);  // 0.25 s of the jump: the apex of the first of two hops
    EXPECT_NEAR(body.position.y, -0.75F + 1.0F, 1e-5F);
    Run(1);  // between the hops: on the straight line
    EXPECT_NEAR(body.position.y, -1.5F, 1e-5F);
    Run(2);
    EXPECT_EQ(body.position, (Vec3{0, -3, 6}));
    EXPECT_NEAR(highest, 0.25F, 1e-5F);
    EXPECT_EQ(body.moves, 5);  // once per frame from the frame the delay ran out
}

TEST_F(TransformTweensTest, KillTweensOfTheTransform) {
    Transform& t = Make();
    tweens::LocalMove(t, {4, 0, 0}, 1.0F);
    tweens::Scale(t, 2.0F, 1.0F);
    EXPECT_EQ(tweens.KillTweensOf(&t), 2);
}

TEST_F(TransformTweensTest, ASequenceOutlivesAnObjectItMoves) {
    Transform& doomed = Make("Doomed");
    Transform& survivor = Make("Survivor");
    Sequence s = tweens.CreateSequence();
    s.Append(tweens::LocalMoveX(doomed, 4.0F, 1.0F).SetEase(Ease::Linear))
        .Join(tweens::LocalMoveX(survivor, 4.0F, 1.0F).SetEase(Ease::Linear));
    Run(1);
    world.Destroy(doomed.gameObject());
    Run(3);  // the sequence goes on without touching the destroyed object
    EXPECT_FLOAT_EQ(survivor.localPosition().x, 4.0F);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TransformTweensTest, NoServerIsAClearError) {
    World bare;
    Transform& t = bare.CreateGameObject("Lonely").transform();
    EXPECT_THROW(tweens::Move(t, {1, 1, 1}, 1.0F), std::logic_error);
}

}  // namespace
}  // namespace engine::test
