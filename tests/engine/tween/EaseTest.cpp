// The easing curves: every curve starts at 0 and ends at 1, and each family has the textbook
// shape in between.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/resources/BindContext.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine::test {
namespace {

// Samples EaseValue at the two ends, at known points between them and at the middle, and compares
// the results with fixed numbers. The end and middle checks loop over curves, while the points
// between come from a table of MidCase rows, each run as a test of its own. The last test goes the
// other way, from a curve's name in JSON to its enumerator. No state is shared between tests.
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The cast needs the enumerators of Ease to run without gaps from 0 to kEaseCount - 1.
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(EaseValue(ease, 0.0F), 0.0F, 1e-6F) << EaseName(ease);
        EXPECT_NEAR(EaseValue(ease, 1.0F), 1.0F, 1e-6F) << EaseName(ease);
        EXPECT_FALSE(EaseName(ease).empty());
    }
}

struct MidCase {
    Ease ease;
    float t;
    float expected;
};

class EaseMidTest : public ::testing::TestWithParam<MidCase> {};

TEST_P(EaseMidTest, KnownValue) {
    const MidCase& c = GetParam();
    // The expected values are decimals rounded to seven places, hence a looser tolerance than at
    // the ends.
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5F) << EaseName(c.ease) << " at " << c.t;
}

// The rows check each other. An out curve is its in curve turned about the centre, so at 0.5 the
// two add up to 1: InSine 0.2928932 and OutSine 0.7071068. An in-out curve at 0.25 gives half of
// what its in curve gives at 0.5: InQuad 0.25, InOutQuad 0.125.
INSTANTIATE_TEST_SUITE_P(
    Families, EaseMidTest,
    ::testing::Values(
        MidCase{Ease::Linear, 0.3F, 0.3F}, MidCase{Ease::InSine, 0.5F, 0.2928932F},
        MidCase{Ease::OutSine, 0.5F, 0.7071068F}, MidCase{Ease::InOutSine, 0.25F, 0.1464466F},
        MidCase{Ease::InQuad, 0.5F, 0.25F}, MidCase{Ease::OutQuad, 0.5F, 0.75F},
        MidCase{Ease::InOutQuad, 0.25F, 0.125F}, MidCase{Ease::InOutQuad, 0.75F, 0.875F},
        MidCase{Ease::InCubic, 0.5F, 0.125F}, MidCase{Ease::OutCubic, 0.5F, 0.875F},
        MidCase{Ease::InOutCubic, 0.25F, 0.0625F}, MidCase{Ease::InQuart, 0.5F, 0.0625F},
        MidCase{Ease::OutQuart, 0.5F, 0.9375F}, MidCase{Ease::InOutQuart, 0.25F, 0.03125F},
        MidCase{Ease::InQuint, 0.5F, 0.03125F}, MidCase{Ease::OutQuint, 0.5F, 0.96875F},
        MidCase{Ease::InOutQuint, 0.25F, 0.015625F}, MidCase{Ease::InExpo, 0.5F, 0.03125F},
        MidCase{Ease::OutExpo, 0.5F, 0.96875F}, MidCase{Ease::InOutExpo, 0.25F, 0.015625F},
        MidCase{Ease::InCirc, 0.5F, 0.1339746F}, MidCase{Ease::OutCirc, 0.5F, 0.8660254F},
        MidCase{Ease::InOutCirc, 0.25F, 0.0669873F},
        // Back dips below 0 (in) or rises above 1 (out) by the overshoot.
        MidCase{Ease::InBack, 0.5F, -0.0876975F}, MidCase{Ease::OutBack, 0.5F, 1.0876975F},
        MidCase{Ease::InElastic, 0.5F, -0.015625F}, MidCase{Ease::OutElastic, 0.5F, 1.015625F},
        MidCase{Ease::InBounce, 0.5F, 0.234375F}, MidCase{Ease::OutBounce, 0.5F, 0.765625F},
        MidCase{Ease::OutBounce, 0.9F, 0.988125F}),
    [](const auto& info) {
        // Test names must be unique, so the point is part of the name: InOutQuadAt25 and
        // InOutQuadAt75. Adding 0.5 before the cast rounds instead of cutting off.
        return std::string(EaseName(info.param.ease)) + "At" +
               std::to_string(static_cast<int>(info.param.t * 100.0F + 0.5F));
    });

TEST(EaseTest, InOutCurvesPassHalfWayAtTheMiddle) {
    for (Ease ease : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,
                      Ease::InOutQuint, Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack,
                      Ease::InOutElastic, Ease::InOutBounce}) {
        EXPECT_NEAR(EaseValue(ease, 0.5F), 0.5F, 1e-5F) << EaseName(ease);
    }
}

TEST(EaseTest, OvershootShapesBack) {
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5F, 0.0F), 0.125F, 1e-6F);  // no overshoot: cubic
    // A larger overshoot dips deeper: t * t * ((s + 1) * t - s) with s = 3 gives -0.25 at 0.5,
    // against about -0.088 for the default.
    EXPECT_LT(EaseValue(Ease::InBack, 0.5F, 3.0F), EaseValue(Ease::InBack, 0.5F));
}

TEST(EaseTest, TemplatesNameCurvesAndLoopTypes) {
    TypeRegistry registry;
    RegisterTweenTypes(registry);
    BindContext ctx(registry);
    Ease ease = Ease::Linear;
    FieldCodec<Ease>::Read(nlohmann::json("InOutBack"), ease, ctx);
    EXPECT_EQ(ease, Ease::InOutBack);
    LoopType loop = LoopType::Restart;
    FieldCodec<LoopType>::Read(nlohmann::json("Yoyo"), loop, ctx);
    EXPECT_EQ(loop, LoopType::Yoyo);
    // An unknown name must raise an error, not quietly leave the old curve in place.
    EXPECT_THROW(FieldCodec<Ease>::Read(nlohmann::json("OutWobble"), ease, ctx), BindError);
}

}  // namespace
}  // namespace engine::test
