#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/core/GameWorld.h"

namespace game {
class G;
}

namespace app {

class DesktopDisplay;

struct HostOptions {
    game::GameWorldOptions world;
    std::optional<int64_t> frames;     // run this many frames, then quit
    std::filesystem::path screenshot;  // with frames: the last frame as PNG; empty: none
    std::string screen;  // opened over the main screen once the game has started; empty: none
    // UI paths pressed one after another once start-up is done, a short pause apart, so a
    // screenshot can show a screen the player reaches by tapping.
    std::vector<std::string> presses;
    // Builds with the developer overlay: open it from the first frame in a window.
    bool overlay = false;
    // The process's running count of allocations, which the overlay graphs; empty: none.
    std::function<long()> allocationCount;
};

// One run of the game: the world the builder makes, the first scene, the frame loop.
class GameHost {
public:
    // Builds the world. When no render driver was named and no window can be opened (no
    // display), it says so and builds a headless world instead; otherwise it throws what
    // game::GameWorld throws.
    explicit GameHost(HostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    game::GameWorld& game() { return *_game; }
    engine::World& world() { return _game->world(); }
    const HostOptions& options() const { return _options; }
    // Loads the first scene; false (with the reason logged) when the game cannot start.
    bool Start();
    // Runs one frame of dt seconds; false once the game should stop: the frames asked for are
    // run, the game asked to quit, a quit signal came (QuitSignals) or start-up failed.
    bool Step(float dt);
    // Without --frames the game runs in real time until it is stopped.
    bool realTime() const { return !_options.frames; }
    // Process exit code: 0, or 1 after a start-up failure or a screenshot not taken.
    int exitCode() const;
    void Shutdown();
    // Races one level headless and prints its one-line report; 0, or 1 when it cannot race.
    int Race(uint32_t levelId, bool playerSwitches, std::ostream& out, float reactionDelay = 0.0F);

    static std::filesystem::path FindResources(const std::filesystem::path& given,
                                               const char* argv0);

private:
    void PressNext();
    void RequestScreenshot();
    void ScreenshotBeforeStopping();
    void OpenScreenOnceStarted();
    // The game root gave up its start-up (a missing or damaged configuration bundle, ...).
    bool StartUpFailed();
    // The world the options ask for. When no render driver was named and no window can be
    // opened (no display), it says so and builds a headless world instead.
    std::unique_ptr<game::GameWorld> BuildWorld(game::GameWorldOptions options);

    HostOptions _options;
    std::unique_ptr<DesktopDisplay> _display;  // outlives the world's window
    std::unique_ptr<game::GameWorld> _game;
    bool _failed = false;
    bool _screenOpened = false;
    bool _screenshotRequested = false;
    // The game root once found: searching the scenes for it every frame cost more than the game.
    engine::Ref<game::G> _root;
    size_t _nextPress = 0;
    int64_t _nextPressFrame = -1;
};

}  // namespace app
