// A shipped level in play, drawn by the GL back end on a private X server and looked at as a
// player would: a picture, the track under the racers, both racers in their colours and the
// sky above. Colours are told apart by hue, so the sun, the shadows and the fog may shade them.

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderServer.h"
#include "tests/support/LeakCheckPause.h"
#include "tests/support/LogCapture.h"
#include "tests/support/X11Session.h"
#include "tools/levelshot/LevelInPlay.h"

// The system's GL driver keeps a few blocks to the end of the process, which the leak check of a
// sanitizer build would count against this program; only leaks from inside the driver and the
// X libraries are let through.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libLLVM\nleak:libGLX_mesa\nleak:libX11\nleak:libxcb\n"
           "leak:libdbus\nleak:libglapi\n";
}

namespace levelshot::test {
namespace {

using test_support::LeakCheckPause;

// A colour as hue (degrees), saturation and value, each of the last two from 0 to 1.
struct Hsv {
    float h = 0, s = 0, v = 0;
};

Hsv ToHsv(const uint8_t* rgb) {
    const float r = rgb[0] / 255.0F, g = rgb[1] / 255.0F, b = rgb[2] / 255.0F;
    const float high = std::max({r, g, b}), low = std::min({r, g, b});
    const float range = high - low;
    Hsv c{0, high > 0 ? range / high : 0, high};
    if (range <= 0) {
        return c;
    }
    if (high == r) {
        c.h = 60.0F * std::fmod((g - b) / range + 6.0F, 6.0F);
    } else if (high == g) {
        c.h = 60.0F * ((b - r) / range + 2.0F);
    } else {
        c.h = 60.0F * ((r - g) / range + 4.0F);
    }
    return c;
}

// A family of colours however lit: a hue band, enough saturation to be that colour at all, and
// not so dark that the hue is noise.
struct Hue {
    float from, to, minSaturation, minValue;
    bool Holds(const Hsv& c) const {
        return c.h >= from && c.h <= to && c.s >= minSaturation && c.v >= minValue;
    }
};

constexpr Hue kGrass{75, 150, 0.25F, 0.3F};  // the track's green ground
// Deeper and more saturated than water (hue near 200, saturation near 0.55), which is blue too.
constexpr Hue kPlayer{207, 235, 0.68F, 0.3F};  // the player's blue shirt
// Redder and more saturated than the yellow score items and the racers' skin.
constexpr Hue kBot{8, 32, 0.6F, 0.3F};  // the bot's orange shirt

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first

    Hsv At(int x, int y) const {
        return ToHsv(rgba.data() + (static_cast<size_t>(y) * width + x) * 4);
    }
    // The share of the rows [top, bottom) whose colour hue holds.
    double Share(const Hue& hue, int top, int bottom) const {
        int64_t hits = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < width; ++x) {
                hits += hue.Holds(At(x, y)) ? 1 : 0;
            }
        }
        return static_cast<double>(hits) / (static_cast<double>(bottom - top) * width);
    }
    // Colours (to 3 bits a channel) that each cover at least a thousandth of the picture.
    int DistinctColours() const {
        std::vector<int> counts(512, 0);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            ++counts[(rgba[i] >> 5) << 6 | (rgba[i + 1] >> 5) << 3 | rgba[i + 2] >> 5];
        }
        const auto pixels = static_cast<int>(rgba.size() / 4);
        return static_cast<int>(
            std::count_if(counts.begin(), counts.end(), [&](int n) { return n * 1000 >= pixels; }));
    }
};

Shot Read(const std::filesystem::path& path) {
    Shot shot;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 4);
    if (data != nullptr) {
        shot.rgba.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 4);
        stbi_image_free(data);
    }
    return shot;
}

struct LevelCase {
    uint32_t id;
    int frames;  // race frames before the picture
};

std::ostream& operator<<(std::ostream& out, const LevelCase& c) {
    return out << "Level" << c.id << "At" << c.frames;
}

class LevelInPlaySmokeTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelInPlaySmokeTest, TheTrackBothRacersAndTheSkyAreOnScreen) {
    const test_support::X11Session x11;
    if (!x11.ok()) {
        GTEST_SKIP() << "no X server for a window: " << x11.reason();
    }
    // Nothing the GL driver allocates while the level draws is counted (see above); the render
    // code itself runs under the leak check in the headless render tests.
    [[maybe_unused]] const LeakCheckPause pause;

    std::unique_ptr<LevelInPlay> level;
    try {
        level =
            std::make_unique<LevelInPlay>(std::filesystem::path(VARNOLT_BINARY_DIR) / "resources",
                                          GetParam().id, engine::WindowSize{360, 640});
    } catch (const engine::RenderError& e) {
        GTEST_SKIP() << "no OpenGL window on " << x11.display() << ": " << e.what();
    }
    for (int i = 0; i < GetParam().frames && !level->over(); ++i) {
        level->Step();
    }
    ASSERT_FALSE(level->over()) << "the race ended before the picture";
    const std::filesystem::path path = std::filesystem::path(VARNOLT_BINARY_DIR) / "tests" /
                                       ("level-in-play-" + std::to_string(GetParam().id) + ".png");
    level->render().Screenshot(path);
    level->Step();
    const Shot shot = Read(path);
    ASSERT_EQ(shot.width, level->render().windowSize().width) << "no screenshot at " << path;
    ASSERT_EQ(shot.height, level->render().windowSize().height);

    EXPECT_GE(shot.DistinctColours(), 6) << "the picture is nearly blank";
    const int h = shot.height;
    const double grass = shot.Share(kGrass, h / 2, h);
    EXPECT_GT(grass, 0.35) << "the track covers too little of the lower half";
    // A racer's shirt is a few hundred pixels at this size; a stray pixel of hue is not one.
    const double player = shot.Share(kPlayer, 0, h);
    const double bot = shot.Share(kBot, 0, h);
    EXPECT_GT(player, 0.002) << "no blue player on screen";
    EXPECT_GT(bot, 0.002) << "no orange bot on screen";
    // The top rows look high above the horizon: bright, bluish, none of the ground's green.
    int skyLike = 0;
    const int top = h / 20;
    for (int y = 0; y < top; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const Hsv c = shot.At(x, y);
            skyLike += c.v > 0.6F && c.h >= 180 && c.h <= 250 && c.s > 0.03F ? 1 : 0;
        }
    }
    EXPECT_GT(skyLike, top * shot.width * 9 / 10) << "the top of the picture is not sky";
    RecordProperty("colours", shot.DistinctColours());
    RecordProperty("grass", std::to_string(grass));
    RecordProperty("player", std::to_string(player));
    RecordProperty("bot", std::to_string(bot));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelInPlaySmokeTest,
                         ::testing::Values(LevelCase{6, 90}, LevelCase{12, 90}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return "Level" + std::to_string(info.param.id) + "At" +
                                    std::to_string(info.param.frames);
                         });

// The level's camera rig starts as in the game, finding the tool's camera as the main one,
// while the picture stays the tool's: behind and above the player, as FollowPlayer puts it.
TEST(LevelInPlayCameraTest, TheRigStartsWithoutAnErrorAndTheToolKeepsFramingTheShot) {
    const test_support::X11Session x11;
    if (!x11.ok()) {
        GTEST_SKIP() << "no X server for a window: " << x11.reason();
    }
    [[maybe_unused]] const LeakCheckPause pause;
    const engine::test::LogCapture log;
    std::unique_ptr<LevelInPlay> level;
    try {
        level =
            std::make_unique<LevelInPlay>(std::filesystem::path(VARNOLT_BINARY_DIR) / "resources",
                                          12, engine::WindowSize{90, 160});
    } catch (const engine::RenderError& e) {
        GTEST_SKIP() << "no OpenGL window on " << x11.display() << ": " << e.what();
    }
    for (int i = 0; i < 60 && !level->over(); ++i) {
        level->Step();
    }
    for (const auto& line : log.lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
    EXPECT_EQ(engine::Camera::Main(level->world()), &level->camera());
    const std::vector<engine::Camera*> drawing = engine::Camera::Enabled(level->world());
    EXPECT_EQ(drawing, std::vector<engine::Camera*>{&level->camera()}) << "cameras that draw";
    // Where FollowPlayer put it before this frame's step, which the rig left alone.
    const engine::Vec3 before = level->camera().transform().position();
    FollowPlayer(level->world(), level->camera());
    const engine::Vec3 followed = level->camera().transform().position();
    EXPECT_NEAR(before.y, followed.y, 1.0F);
    EXPECT_NEAR(before.z, followed.z, 1.5F);
    EXPECT_NEAR(before.x, 0.0F, 1e-4F);
}

}  // namespace
}  // namespace levelshot::test
