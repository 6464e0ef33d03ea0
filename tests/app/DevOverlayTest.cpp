// The developer overlay in a real window on a private X server, driven as a developer drives
// it: key presses and typed text arrive as SDL events through the game's own event loop.

#include <gtest/gtest.h>

#ifdef VARNOLT_DEVUI

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "app/WindowHost.h"
#include "engine/devui/DevOverlay.h"
#include "engine/input/GameInput.h"
#include "engine/platform/Paths.h"
#include "engine/render/GlRenderServer.h"
#include "engine/ui/testing/UiDriver.h"
#include "game/core/G.h"
#include "game/core/Level.h"
#include "game/race/Character.h"
#include "game/race/CharacterMovement.h"
#include "tests/support/LeakCheckPause.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrustedTimeServer.h"
#include "tests/support/X11Session.h"

namespace {

using test_support::LeakCheckPause;

class DevOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x11.ok()) {
            GTEST_SKIP() << "no X server for a window: " << x11.reason();
        }
        app::HostOptions options;
        options.world.headless = false;
        options.world.renderDriver = "gl";
        options.world.audioDriver = "null";
        options.world.hapticsDriver = "null";
        options.world.resourcesDir = std::filesystem::path(VARNOLT_BINARY_DIR) / "resources";
        options.world.paths = engine::Paths::InDirectory(tmp.path());
        options.world.deviceId = "overlay-test";
        options.world.timeServer = time.Url();
        try {
            host = std::make_unique<app::GameHost>(std::move(options));
        } catch (const engine::RenderError& e) {
            GTEST_SKIP() << "no OpenGL here: " << e.what();
        }
        auto* window = dynamic_cast<engine::GlRenderServer*>(&host->game().render());
        ASSERT_NE(window, nullptr);
        loop = std::make_unique<app::WindowLoop>(*host, *window);
        // The racer must still be on its first run when the speed is compared, however slow
        // the machine draws.
        loop->UseFixedFrameTime(1.0F / 60.0F);
        ASSERT_TRUE(host->Start());
        for (int i = 0; i < 600 && !StartedUp(); ++i) {
            Frame();
        }
        ASSERT_TRUE(StartedUp());
    }
    void TearDown() override {
        loop.reset();
        host.reset();
    }

    engine::World& world() { return host->world(); }
    game::G* Root() { return world().FindObjectOfType<game::G>(true); }
    bool StartedUp() { return Root() != nullptr && Root()->StartUpDone(); }
    engine::DevOverlay& overlay() { return *loop->overlay().overlay(); }
    void Frame() { ASSERT_TRUE(loop->Frame()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }

    // ImGui of this version reads a key's state once per frame, so the press and the release
    // arrive in frames of their own.
    void PressKey(SDL_Scancode key) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = key;
            e.key.keysym.sym = SDL_GetKeyFromScancode(key);
            e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            Frames(2);
        }
    }
    void Type(const std::string& text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        std::strncpy(e.text.text, text.c_str(), sizeof(e.text.text) - 1);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        Frames(2);
    }

    // The mean speed along the track over some frames of the running race.
    float MeanSpeed(game::CharacterMovement& movement, int frames) {
        float sum = 0.0F;
        for (int i = 0; i < frames; ++i) {
            Frame();
            sum += movement.Speed();
        }
        return sum / static_cast<float>(frames);
    }

    [[maybe_unused]] LeakCheckPause pause;
    test_support::X11Session x11{"1280x1024x24"};
    test_support::TempDir tmp;
    test_support::TrustedTimeServer time;
    std::unique_ptr<app::GameHost> host;
    std::unique_ptr<app::WindowLoop> loop;
};

TEST_F(DevOverlayTest, TheInspectorFindsThePlayersRacerAndATypedSpeedMakesItRunFaster) {
    game::Level& level = *Root()->Level();
    game::Character* player = level.Player.get();
    ASSERT_NE(player, nullptr);
    auto* movement = player->gameObject().GetComponent<game::CharacterMovement>();
    ASSERT_NE(movement, nullptr);
    engine::UiDriver(world()).Click("MainWindow/PlayButton");
    Frames(20);
    const float before = MeanSpeed(*movement, 10);
    ASSERT_GT(before, 1.0F) << "the race did not start";

    ASSERT_FALSE(overlay().visible());
    PressKey(SDL_SCANCODE_F1);
    ASSERT_TRUE(overlay().visible());

    // The find box has the keyboard as the inspector first shows; Enter selects the first
    // object called (or tagged) "Player".
    Type("Player");
    PressKey(SDL_SCANCODE_RETURN);
    ASSERT_EQ(overlay().inspector().selected(), &player->gameObject());

    // Tab comes back to the find box, then goes on to the fields filter; with the filter set
    // the racer's speed is the one field left, which the next Tab selects whole for typing.
    PressKey(SDL_SCANCODE_TAB);
    PressKey(SDL_SCANCODE_TAB);
    Type("_speed");
    PressKey(SDL_SCANCODE_TAB);
    Type("40");
    PressKey(SDL_SCANCODE_RETURN);
    EXPECT_FLOAT_EQ(movement->speedSetting(), 40.0F);

    const float after = MeanSpeed(*movement, 10);
    EXPECT_GT(after, 2.0F * before) << "before " << before << ", after " << after;
}

// Space is the game's confirm key. Hidden, the overlay lets it through; shown with its find box
// holding the keyboard, the key is typed there and the game never sees it; F1 itself is never
// the game's.
TEST_F(DevOverlayTest, KeysTheOverlayTakesNeverReachTheGame) {
    auto* input = world().GetServer<engine::GameInput>();
    ASSERT_NE(input, nullptr);
    int confirms = 0;
    const auto subscription =
        input->OnAction.SubscribeScoped([&confirms](engine::GameAction action) {
            confirms += action == engine::GameAction::Confirm ? 1 : 0;
        });
    PressKey(SDL_SCANCODE_SPACE);
    ASSERT_EQ(confirms, 1) << "a hidden overlay kept the key from the game";

    PressKey(SDL_SCANCODE_F1);
    ASSERT_TRUE(overlay().visible());
    Frames(2);  // the find box takes the keyboard
    PressKey(SDL_SCANCODE_SPACE);
    EXPECT_EQ(confirms, 1) << "the game acted on a key the overlay took";

    PressKey(SDL_SCANCODE_F1);
    EXPECT_FALSE(overlay().visible());
    PressKey(SDL_SCANCODE_SPACE);
    EXPECT_EQ(confirms, 2);
}

}  // namespace

#endif
