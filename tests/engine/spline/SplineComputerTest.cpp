// The spline computer: end points, point space, projection, lengths and travel, point blends.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/spline/SplineComputer.h"

namespace engine::test {
namespace {

// Compares each component on its own, so a failure shows which axis is off.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4F) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Sets positions only; size, normal and the rest keep the defaults of SplinePoint.
std::vector<SplinePoint> Points(std::initializer_list<Vec3> positions) {
    std::vector<SplinePoint> out;
    for (const Vec3& p : positions) {
        SplinePoint sp;
        sp.position = p;
        out.push_back(sp);
    }
    return out;
}

class SplineComputerTest : public ::testing::Test {
protected:
    // Creates a new object on every call, so one test can hold several splines side by side. The
    // world owns them, and the returned reference is good only as long as the object lives.
    SplineComputer& Make(std::initializer_list<Vec3> positions,
                         SplineType type = SplineType::CatmullRom) {
        SplineComputer& s = world.CreateGameObject("Spline").AddComponent<SplineComputer>();
        s.SetType(type);
        s.SetPoints(Points(positions));
        return s;
    }
    World world;
};

// Runs the same end-point checks for each curve type, since those must hold whatever the
// interpolation between the points.
class SplineTypeTest : public SplineComputerTest,
                       public ::testing::WithParamInterface<SplineType> {};

TEST_P(SplineTypeTest, EvaluateAtTheEndsHitsTheEndPoints) {
    SplineComputer& s = Make({{0, 0, 0}, {4, 2, 10}, {-3, 0, 20}, {1, 5, 30}}, GetParam());
    ExpectNear(s.Evaluate(0.0).position, {0, 0, 0});
    ExpectNear(s.Evaluate(1.0).position, {1, 5, 30});
    EXPECT_DOUBLE_EQ(s.Evaluate(1.0).percent, 1.0);
    // Out-of-range percents stay on the spline.
    ExpectNear(s.Evaluate(-3.0).position, {0, 0, 0});
    ExpectNear(s.Evaluate(7.0).position, {1, 5, 30});
    // Closing adds a stretch from the last point back to the first, so percent 1 no longer means
    // {1, 5, 30}.
    s.SetClosed(true);
    ExpectNear(s.Evaluate(1.0).position, s.Evaluate(0.0).position);  // the loop closes
    // A closed B-spline has no end to pin and only passes near its points, so just the meeting of
    // both ends is checked for it.
    if (GetParam() != SplineType::BSpline) {
        ExpectNear(s.Evaluate(1.0).position, {0, 0, 0});
    }
}

INSTANTIATE_TEST_SUITE_P(Types, SplineTypeTest,
                         ::testing::Values(SplineType::CatmullRom, SplineType::BSpline,
                                           SplineType::Linear),
                         [](const auto& info) {
                             switch (info.param) {
                                 case SplineType::CatmullRom:
                                     return "CatmullRom";
                                 case SplineType::BSpline:
                                     return "BSpline";
                                 case SplineType::Linear:
                                     return "Linear";
                             }
                             // Not reached for the listed types; it gives the lambda a return
                             // value on the path after the switch.
                             return "Unknown";
                         });

TEST_F(SplineComputerTest, CatmullRomPassesThroughEveryPointAndBSplineSmoothsThem) {
    SplineComputer& s = Make({{0, 0, 0}, {5, 0, 10}, {0, 0, 20}});
    ExpectNear(s.EvaluatePoint(1).position, {5, 0, 10});
    // Percent is spread evenly over the points: the index divided by the number of segments, here
    // 1 / 2.
    EXPECT_DOUBLE_EQ(s.GetPointPercent(1), 0.5);
    s.SetType(SplineType::BSpline);
    const Vec3 middle = s.Evaluate(0.5).position;
    EXPECT_GT(middle.x, 0.5F);
    EXPECT_LT(middle.x, 5.0F);  // pulled towards the point, not through it
}

TEST_F(SplineComputerTest, SamplesHaveAFrameAlongTheCurve) {
    SplineComputer& s = Make({{0, 0, 0}, {0, 0, 10}});
    const SplineSample mid = s.Evaluate(0.5);
    ExpectNear(mid.position, {0, 0, 5});
    ExpectNear(mid.forward, kForward);
    ExpectNear(mid.up, kUp);
    ExpectNear(mid.right(), kRight);
    ExpectNear(mid.rotation() * kForward, kForward);
    // A spline along +x must turn the whole frame, so rotating forward by its rotation gives
    // right.
    SplineComputer& side = Make({{0, 0, 0}, {10, 0, 0}});
    ExpectNear(side.Evaluate(0.3).rotation() * kForward, kRight);
    EXPECT_EQ(s.samples().size(), 11U);  // ten per segment and the end
}

TEST_F(SplineComputerTest, LocalPointsFollowTheObject) {
    SplineComputer& s = Make({{0, 0, 0}, {0, 0, 10}});
    // Switched while the object still sits unrotated at the origin, where local and world
    // coordinates agree, so the points keep their numbers.
    s.SetSpace(SplineSpace::Local);
    Transform& t = s.transform();
    t.SetPosition({100, 0, 0});
    t.SetRotation(EulerDegrees({0, 90, 0}));
    // The local end {0, 0, 10} is turned by the 90 degree yaw to {10, 0, 0} and then moved by 100,
    // which gives 110.
    ExpectNear(s.Evaluate(1.0).position, {110, 0, 0});
    ExpectNear(s.Evaluate(0.5).forward, kRight);
    // Without a space argument GetPoint answers in world space, whatever space the points are
    // stored in.
    ExpectNear(s.GetPoint(1).position, {110, 0, 0});
    ExpectNear(s.GetPoint(1, SplineSpace::Local).position, {0, 0, 10});
    ExpectNear(s.samples().back().position, {110, 0, 0});
    // Samples were read just before this, so the next check fails if the cached ones are not
    // rebuilt after the transform changes.
    t.SetPosition({0, 0, 0});  // the cache follows the move
    ExpectNear(s.samples().back().position, {10, 0, 0});
    // Points given in world space land in local space.
    s.SetPoints(Points({{0, 0, 0}, {0, 0, 5}}));
    // Storing undoes the yaw: the world point {0, 0, 5} becomes {-5, 0, 0} locally, and reading it
    // back in world space gives the original again.
    ExpectNear(s.GetPoint(1, SplineSpace::Local).position, {-5, 0, 0});
    ExpectNear(s.GetPoint(1).position, {0, 0, 5});
}

TEST_F(SplineComputerTest, ProjectionFindsPointsOnAndOffTheSpline) {
    SplineComputer& line = Make({{0, 0, 0}, {0, 0, 10}, {0, 0, 40}}, SplineType::Linear);
    const SplineSample on = line.Project({0, 0, 25});
    ExpectNear(on.position, {0, 0, 25});
    // Percent counts segments, not distance. A z of 25 is halfway through the second segment (10
    // to 40), so it is 0.5 + 0.5 * 0.5 = 0.75, whereas by distance it would be 0.625.
    EXPECT_NEAR(on.percent, 0.75, 1e-4);
    ExpectNear(line.Project({3, 7, 5}).position, {0, 0, 5});
    ExpectNear(line.Project({0, 0, -9}).position, {0, 0, 0});             // before the start
    ExpectNear(line.Project({1, 0, 99}).position, {0, 0, 40});            // past the end
    // The range stops at percent 0.5, the middle point at z 10. Without it the answer would be z
    // 30.
    ExpectNear(line.Project({3, 0, 30}, 0.0, 0.5).position, {0, 0, 10});  // within a range

    // A curve: the projection beats every point of a fine brute-force search.
    SplineComputer& curve = Make({{0, 0, 0}, {10, 0, 10}, {0, 0, 20}, {-10, 3, 30}});
    // The probes lie off the curve at different places, so that the search has to find the right
    // stretch each time.
    for (const Vec3 probe : {Vec3{4, 1, 12}, Vec3{-20, 0, 25}, Vec3{8, -2, 3}}) {
        const SplineSample found = curve.Project(probe);
        float brute = 1e9F;
        for (int i = 0; i <= 20000; ++i) {
            brute = std::min(brute, glm::distance(curve.EvaluatePosition(i / 20000.0), probe));
        }
        // The projection may be closer than the best of the 20001 tried points; it may be farther
        // only by the small tolerance.
        EXPECT_LE(glm::distance(found.position, probe), brute + 1e-3F);
        // The percent and the position in the result must describe the same place.
        ExpectNear(curve.EvaluatePosition(found.percent), found.position);
    }
}

TEST_F(SplineComputerTest, LengthsAndTravelOfAStraightSpline) {
    SplineComputer& s = Make({{0, 0, 0}, {0, 0, 10}, {0, 0, 40}}, SplineType::Linear);
    EXPECT_NEAR(s.CalculateLength(), 40.0, 1e-4);
    EXPECT_NEAR(s.CalculateLength(0.5, 1.0), 30.0, 1e-4);
    // Distance 25 uses up the first segment of 10 and then 15 of the next 30, which is percent
    // 0.75.
    const double p = s.Travel(0.0, 25.0F);
    ExpectNear(s.EvaluatePosition(p), {0, 0, 25});
    float moved = 0.0F;
    // Only 15 units are left from z 25, so the result stops at 1 and the last argument reports the
    // distance really covered, not the 100 asked for.
    EXPECT_DOUBLE_EQ(s.Travel(p, 100.0F, SplineDirection::Forward, moved), 1.0);
    EXPECT_NEAR(moved, 15.0F, 1e-4F);
    ExpectNear(s.EvaluatePosition(s.Travel(1.0, 35.0F, SplineDirection::Backward)), {0, 0, 5});
    EXPECT_DOUBLE_EQ(s.Travel(0.3, -4.0F), 0.3);  // a negative distance goes nowhere
}

TEST_F(SplineComputerTest, DegenerateSplinesAnswerSafely) {
    // Has no points at all. Evaluation, projection and travel fall back to zero values, while
    // asking for a point by index throws.
    SplineComputer& none = world.CreateGameObject("Empty").AddComponent<SplineComputer>();
    ExpectNear(none.Evaluate(0.5).position, {0, 0, 0});
    EXPECT_EQ(none.CalculateLength(), 0.0);
    EXPECT_EQ(none.Travel(0.0, 5.0F), 0.0);
    ExpectNear(none.Project({1, 2, 3}).position, {0, 0, 0});
    EXPECT_THROW(none.GetPoint(0), std::out_of_range);
    SplineComputer& one = Make({{1, 2, 3}});
    ExpectNear(one.Evaluate(0.7).position, {1, 2, 3});
    // Both points coincide, so there is no direction to normalise; the forward vector must still
    // not turn into NaN.
    SplineComputer& same = Make({{1, 1, 1}, {1, 1, 1}});
    EXPECT_TRUE(std::isfinite(same.Evaluate(0.5).forward.x));
    same.SetSampleRate(1 << 30);  // bounded, not a billion samples
    EXPECT_LE(same.samples().size(), 1001U);
}

TEST_F(SplineComputerTest, PointBlendsExtrapolateAndCarryNormalsWithTheirRotation) {
    SplinePoint a;
    a.position = {0, 0, 0};
    a.size = 1.0F;
    SplinePoint b;
    b.position = {10, 0, 0};
    b.size = 3.0F;
    // A weight above 1 is not clamped: 0 + 1.5 * 10 = 15 for the position and 1 + 1.5 * 2 = 4 for
    // the size.
    const SplinePoint beyond = SplinePoint::Lerp(a, b, 1.5F);
    ExpectNear(beyond.position, {15, 0, 0});
    EXPECT_FLOAT_EQ(beyond.size, 4.0F);
    // Each spline's up lies along its own frame's up; the blend's up turns with the frames.
    const Quat rotA{1, 0, 0, 0};
    const Quat rotB = glm::angleAxis(glm::radians(90.0F), kForward);
    // Seen from its own frame, b's normal is plain up, just like a's. Only the turn between the
    // frames is left to blend, and half of 90 degrees is 45.
    b.normal = rotB * kUp;
    const SplinePoint half = SplinePoint::Lerp(a, b, 0.5F, rotA, rotB);
    ExpectNear(half.normal, glm::angleAxis(glm::radians(45.0F), kForward) * kUp);
    ExpectNear(half.position, {5, 0, 0});
}

}  // namespace
}  // namespace engine::test
