/*
 * Pins down which video drivers are tried for given environment values, and the 9:16 window size
 * for a given display, with every input passed as an argument.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DesktopDisplay.h"

namespace {

using Names = std::vector<std::string>;

TEST(DesktopDisplayTest, CandidatesFollowTheEnvironmentAndNeverIncludeInvisibleDrivers) {
    EXPECT_EQ(app::VideoDriverCandidates(nullptr, ":0", nullptr), (Names{"x11"}));
    EXPECT_EQ(app::VideoDriverCandidates(nullptr, ":0", "wayland-0"), (Names{"wayland", "x11"}));
    // Empty strings count as unset, so nothing is left to try.
    EXPECT_EQ(app::VideoDriverCandidates("", nullptr, ""), Names{});
    EXPECT_EQ(app::VideoDriverCandidates("x11", nullptr, nullptr), (Names{"x11"}));
    EXPECT_EQ(app::VideoDriverCandidates("offscreen,x11,dummy", ":0", nullptr), (Names{"x11"}));
    EXPECT_EQ(app::VideoDriverCandidates("offscreen", ":0", "wayland-0"), Names{});
}

TEST(DesktopDisplayTest, TheWindowIsPortraitAtFourFifthsOfTheDisplayHeight) {
    EXPECT_EQ(app::FitPortraitWindow(1920, 1080), (engine::WindowSize{486, 864}));
    // 4/5 of 1024 is 819.2 and 9/16 of that is 460.8: each side goes to the nearest whole pixel.
    EXPECT_EQ(app::FitPortraitWindow(1280, 1024), (engine::WindowSize{461, 819}));
    // A display too narrow for it (a portrait phone) keeps the aspect within 90 % of its width.
    EXPECT_EQ(app::FitPortraitWindow(400, 1600), (engine::WindowSize{360, 640}));
}

}  // namespace
