/*
 * Owns one run of the game, from building the world to the exit code. The constructor builds the
 * world, Start loads the first scene, and Step is then called for each frame until it returns
 * false. Failures along the way are logged and latched in _failed, which exitCode reads later
 * together with the presence of the screenshot file. Race uses the same world without the frame
 * loop.
 */
#include "app/GameHost.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "app/DesktopDisplay.h"
#include "app/QuitSignals.h"
#include "engine/platform/EngineLog.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/testing/UiDriver.h"
#include "game/core/G.h"
#include "game/core/GameRace.h"
#include "game/ui/windows/ScreenByName.h"

namespace app {

namespace {

bool WantsWindow(const game::GameWorldOptions& options) {
    return !options.headless && (options.renderDriver.empty() || options.renderDriver == "gl");
}

}  // namespace

std::unique_ptr<game::GameWorld> GameHost::BuildWorld(game::GameWorldOptions options) {
    // Worked out before options is changed below. A user who named gl gets the error, while one
    // who named nothing gets a headless run.
    const bool mayFallBack = !options.headless && options.renderDriver.empty();
    try {
        if (WantsWindow(options)) {
            _display = DesktopDisplay::Open();
            options.window.size = _display->GameWindowSize();
        }
        // Passed without a move, because the options are needed again if this throws and the
        // headless world is built.
        return std::make_unique<game::GameWorld>(options);
    } catch (const engine::RenderError& e) {
        _display.reset();
        if (!mayFallBack) {
            throw;
        }
        engine::EngineLog::Warning(e.what());
        engine::EngineLog::Warning("Running headless instead");
    }
    options.headless = true;
    return std::make_unique<game::GameWorld>(std::move(options));
}

// BuildWorld assigns _display while _game is being initialized, so _options and _display must stay
// declared before _game. That order also destroys the world before the display.
GameHost::GameHost(HostOptions options)
    : _options(std::move(options)), _game(BuildWorld(_options.world)) {}

GameHost::~GameHost() {
    Shutdown();
}

bool GameHost::Start() {
    try {
        world().LoadScene(_options.world.buildScenes.front(), engine::LoadSceneMode::Single);
    } catch (const std::exception& e) {
        engine::EngineLog::Error(std::string("Cannot start: ") + e.what());
        _failed = true;
    }
    return !_failed;
}

bool GameHost::Step(float dt) {
    // frameCount is read before the step: with 3 frames asked for and 2 already run, 2 + 1 >= 3
    // marks this one as the last. The screenshot has to be requested ahead of the step that draws
    // it.
    const bool lastFrame = _options.frames && world().frameCount() + 1 >= *_options.frames;
    if (lastFrame && !_options.screenshot.empty()) {
        RequestScreenshot();
    }
    PressNext();
    world().Step(dt);
    if (_failed || _game->sceneBuildFailed() || StartUpFailed()) {
        _failed = true;
        return false;
    }
    OpenScreenOnceStarted();
    const bool stopping = lastFrame || world().quitRequested() || QuitSignalled();
    // On the planned last frame the screenshot was already requested above; only an early stop
    // needs this.
    if (stopping && !lastFrame) {
        ScreenshotBeforeStopping();
    }
    return !stopping;
}

void GameHost::ScreenshotBeforeStopping() {
    if (_options.screenshot.empty() || _screenshotRequested) {
        return;
    }
    // The game ended before the frames asked for (an autoplay that ran out of levels, a quit):
    // the picture is of the frame it stopped at, drawn once more, so a run never ends without
    // one and no more of the game runs for it.
    engine::EngineLog::Info("The game stopped at frame " + std::to_string(world().frameCount()) +
                            " of " + std::to_string(_options.frames.value_or(0)) +
                            ": the screenshot shows that frame");
    RequestScreenshot();
    if (_failed) {
        return;
    }
    try {
        _game->render().OnRender(world());
    } catch (const std::exception& e) {
        engine::EngineLog::Error(std::string("Cannot draw the last frame: ") + e.what());
        _failed = true;
    }
}

bool GameHost::StartUpFailed() {
    // Searched for until found, then kept. The other start-up checks read _root and rely on this
    // having run.
    if (!_root) {
        _root = _game->world().FindObjectOfType<game::G>(true);
    }
    return _root && !_root->StartUpError().empty();
}

void GameHost::OpenScreenOnceStarted() {
    if (_options.screen.empty() || _screenOpened || !_root || !_root->StartUpDone()) {
        return;
    }
    // Set before the attempt, so a screen that fails to open is logged once and not tried again
    // every frame.
    _screenOpened = true;
    try {
        if (!game::ScreenByName::Open(_options.screen)) {
            engine::EngineLog::Error("No screen named " + _options.screen);
        }
    } catch (const std::exception& e) {
        engine::EngineLog::Error("Cannot open the screen " + _options.screen + ": " + e.what());
    }
}

void GameHost::PressNext() {
    static constexpr int64_t kFramesBetweenPresses = 20;
    // StartUpFailed is called before _root is tested because it is what fills _root in.
    if (_nextPress >= _options.presses.size() || StartUpFailed() || !_root ||
        !_root->StartUpDone()) {
        return;
    }
    const int64_t frame = world().frameCount();
    // The wait starts once start-up is done: if that is seen at frame 100, the presses come at
    // about 120, 140 and so on.
    if (_nextPressFrame < 0) {
        _nextPressFrame = frame + kFramesBetweenPresses;
    }
    if (frame < _nextPressFrame) {
        return;
    }
    // The index moves on before the click, so a path that fails is logged and skipped.
    const std::string& path = _options.presses[_nextPress++];
    try {
        engine::UiDriver(world()).Click(path);
    } catch (const std::exception& e) {
        engine::EngineLog::Error("--press " + path + ": " + e.what());
    }
    _nextPressFrame = frame + kFramesBetweenPresses;
}

void GameHost::RequestScreenshot() {
    _screenshotRequested = true;
    // An older file of that name must not pass for this run's screenshot.
    std::error_code ec;
    // The error code is ignored, since there is often no old file. exitCode takes the file's
    // existence as proof of success, so a leftover would hide a failed capture.
    std::filesystem::remove(_options.screenshot, ec);
    try {
        _game->render().Screenshot(_options.screenshot);
    } catch (const engine::RenderError& e) {
        engine::EngineLog::Error(e.what());
        _failed = true;
    }
}

int GameHost::exitCode() const {
    if (_failed) {
        return 1;
    }
    // A capture that failed after it was asked for was logged by the renderer.
    if (!_options.screenshot.empty() && !std::filesystem::exists(_options.screenshot)) {
        return 1;
    }
    return 0;
}

void GameHost::Shutdown() {
    // Makes a second call harmless, as when the destructor follows an explicit Shutdown. After it,
    // game() and world() must not be used.
    if (_game) {
        _game->world().Quit();
        _game.reset();
    }
}

// The result is returned directly and _failed is left alone, so callers need this value and not
// exitCode.
int GameHost::Race(uint32_t levelId, bool playerSwitches, std::ostream& out, float reactionDelay) {
    try {
        game::RaceDriver driver;
        driver.switches = playerSwitches;
        driver.reactionDelay = reactionDelay;
        const game::RaceReport report = game::RunHeadlessRace(world(), levelId, driver);
        out << game::FormatRaceReport(report) << "\n";
        return 0;
    } catch (const std::exception& e) {
        engine::EngineLog::Error(std::string("Cannot race level ") + std::to_string(levelId) +
                                 ": " + e.what());
        return 1;
    }
}

std::filesystem::path GameHost::FindResources(const std::filesystem::path& given,
                                              const char* argv0) {
    if (!given.empty()) {
        return given;
    }
    if (const char* env = std::getenv("VARNOLT_RESOURCES"); env != nullptr && env[0] != '\0') {
        return env;
    }
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec && std::filesystem::is_directory(exe.parent_path() / "resources")) {
        return exe.parent_path() / "resources";
    }
    // A bare program name has no parent path, so this then looks for "resources" in the current
    // directory.
    if (argv0 != nullptr) {
        const auto beside = std::filesystem::path(argv0).parent_path() / "resources";
        if (std::filesystem::is_directory(beside, ec)) {
            return beside;
        }
    }
    return "resources";
}

}  // namespace app
