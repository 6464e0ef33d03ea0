// The host's frame loop: a screenshot asked for the last frame is written even when the game
// stops before the frames asked for.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <stb/stb_image.h>

#include "app/GameHost.h"
#include "engine/core/World.h"
#include "engine/render/RenderServer.h"
#include "game/core/G.h"
#include "tests/support/LeakCheckPause.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrustedTimeServer.h"
#include "tests/support/X11Session.h"

namespace {

using test_support::LeakCheckPause;

constexpr float kFrame = 1.0F / 60.0F;

TEST(GameHostTest, AGameThatQuitsBeforeTheLastFrameStillWritesTheScreenshot) {
    // Declared first, so it is destroyed last, after the host and the X session are gone.
    [[maybe_unused]] LeakCheckPause pause;
    const test_support::X11Session x11{"1280x1024x24"};
    if (!x11.ok()) {
        GTEST_SKIP() << "no X server for a window: " << x11.reason();
    }
    // The directory and the time server must outlive the host, which is given paths in one and the
    // URL of the other.
    test_support::TempDir tmp;
    const test_support::TrustedTimeServer time;
    const std::filesystem::path shot = tmp.path() / "shot.png";

    app::HostOptions options;
    options.world.headless = false;
    options.world.renderDriver = "gl";
    options.world.audioDriver = "null";
    options.world.hapticsDriver = "null";
    options.world.resourcesDir = std::filesystem::path(VARNOLT_BINARY_DIR) / "resources";
    options.world.paths = engine::Paths::InDirectory(tmp.path());
    options.world.deviceId = "host-test";
    options.world.timeServer = time.Url();
    options.frames = 100000;  // far more than the game will run
    options.screenshot = shot;
    std::unique_ptr<app::GameHost> host;
    // Only a render error skips the test; any other exception from the constructor fails it.
    try {
        host = std::make_unique<app::GameHost>(std::move(options));
    } catch (const engine::RenderError& e) {
        GTEST_SKIP() << "no OpenGL here: " << e.what();
    }
    ASSERT_TRUE(host->Start());
    // The root object is looked up afresh on each call, as it may not exist in the first frames.
    const auto startedUp = [&] {
        const auto* root = host->world().FindObjectOfType<game::G>(true);
        return root != nullptr && root->StartUpDone();
    };
    // At most 600 steps, ten seconds of game time, so a start-up that hangs fails the assertion
    // below instead of looping forever.
    for (int i = 0; i < 600 && !startedUp(); ++i) {
        ASSERT_TRUE(host->Step(kFrame));
    }
    ASSERT_TRUE(startedUp());
    // Without this check, a picture written too early would satisfy the one after the quit.
    EXPECT_FALSE(std::filesystem::exists(shot)) << "a picture before the last frame";

    // As the autopilot does once it has played its levels.
    host->world().RequestQuit();
    // At most 601 of the 100000 frames have run here, so the quit, not the frame count, ends the
    // loop and brings the picture.
    EXPECT_FALSE(host->Step(kFrame));
    ASSERT_TRUE(std::filesystem::exists(shot));
    int width = 0;
    int height = 0;
    int channels = 0;
    // Decoding shows that the file holds a real image, which its mere existence would not.
    stbi_uc* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    stbi_image_free(pixels);
    EXPECT_EQ(host->exitCode(), 0);
}

}  // namespace
