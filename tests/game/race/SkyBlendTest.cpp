/*
 * Checks that the sky component's blend of two looks reaches the renderer's colours. Each case
 * sets LerpTime, steps the world and compares the render server's sky with a weighted sum worked
 * out in the test itself. The weights are written out per case, so the expected colours do not
 * depend on the blending code under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "RaceTestSupport.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderServer.h"
#include "game/race/SkyboxMaterialLerp.h"

namespace {

using engine::Color;

// The shipped sky, blended at LerpTime = weightB: each colour should come out as
// weightA * look A + weightB * look B.
struct BlendCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    float lerpTime;
    float weightA;
    float weightB;
};

// Compares by the distance between the colours, so one small tolerance covers the channels
// together, and prints both on failure.
void ExpectColor(const Color& actual, const Color& expected, const char* what) {
    EXPECT_LT(glm::length(actual - expected), 1e-4F)
        << what << ": (" << actual.r << ", " << actual.g << ", " << actual.b << ") against ("
        << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

class SkyBlendTest : public ::testing::TestWithParam<BlendCase> {
protected:
    void SetUp() override {
        engine::ShowPresentationHeadless(race.world());
        const engine::Template* tpl = race.resources().FindTemplate("Race/Sky");
        ASSERT_NE(tpl, nullptr);
        engine::GameObject& o = race.resources().Instantiate(race.world(), *tpl);
        // The component is only updated while its object is active.
        o.SetActive(true);
        sky = o.GetComponent<game::SkyboxMaterialLerp>();
        // A fatal failure in SetUp keeps the test body from running, so the body may use sky
        // without checking it.
        ASSERT_NE(sky, nullptr);
    }
    race_test::RaceWorld race{race_test::ResourcesRoot()};
    game::SkyboxMaterialLerp* sky = nullptr;
};

TEST_P(SkyBlendTest, TheRenderersSkyTakesTheBlendOfBothLooksEveryFrame) {
    const BlendCase& c = GetParam();
    const game::SkyMaterial& a = sky->materialA();
    const game::SkyMaterial& b = sky->materialB();
    // If both looks were alike, any weights would give the same colour and the comparisons below
    // would prove nothing.
    ASSERT_GT(glm::length(a.skyColor - b.skyColor), 0.1F) << "the two looks should differ";
    ASSERT_GT(glm::length(sky->fogColorA() - sky->fogColorB()), 0.1F);

    // Whatever it started at, the blend follows LerpTime from one frame to the next.
    sky->LerpTime = 1.0F - c.lerpTime;
    // This first frame shows the opposite blend, for QuarterWay 0.75 before 0.25, so a blend
    // computed once and then kept would fail.
    race.world().Step(1.0F / 60.0F);
    sky->LerpTime = c.lerpTime;
    race.world().Step(1.0F / 60.0F);

    const engine::RenderServer& render = race.render();
    auto mix = [&](const Color& x, const Color& y) { return x * c.weightA + y * c.weightB; };
    // The overhead colour is optional, so its presence is checked before it is dereferenced.
    ASSERT_TRUE(render.sky().zenithColor.has_value());
    ExpectColor(*render.sky().zenithColor, mix(a.skyColor, b.skyColor), "overhead");
    // The window is cleared to the same blended sky colour as the overhead one.
    ExpectColor(render.clearColor(), mix(a.skyColor, b.skyColor), "window");
    ExpectColor(render.sky().sunColor, mix(a.sunColor, b.sunColor), "sun");
    ExpectColor(render.sky().ambientColor, mix(a.ambientColor, b.ambientColor), "ambient");
    // The horizon takes the fog colours, which belong to the component and not to its two
    // materials.
    ExpectColor(render.sky().horizonColor, mix(sky->fogColorA(), sky->fogColorB()), "fog");
}

// The ends must give exactly one look each; QuarterWay has unequal weights, so swapping the looks
// would show there too.
INSTANTIATE_TEST_SUITE_P(LerpTimes, SkyBlendTest,
                         ::testing::Values(BlendCase{"FirstLook", 0.0F, 1.0F, 0.0F},
                                           BlendCase{"Halfway", 0.5F, 0.5F, 0.5F},
                                           BlendCase{"QuarterWay", 0.25F, 0.75F, 0.25F},
                                           BlendCase{"SecondLook", 1.0F, 0.0F, 1.0F}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
