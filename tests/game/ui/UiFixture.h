/*
 * Gives each UI test its own game world over a temporary resource directory, together with window
 * classes that record which of their hooks ran. The world is constructed with the directory's path
 * before SetUp fills the directory, so the files have to be copied before UI::Init runs. After
 * that, tests open windows through the UI facade, step the world frame by frame and inspect the
 * visible stack, the spawned widgets and the captured log lines. TearDown puts the earlier log
 * sink back and deletes the directory while the world still exists; the world goes afterwards,
 * with the fixture's members.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiServer.h"
#include "engine/ui/testing/UiDriver.h"
#include "game/core/GameWorld.h"
#include "game/ui/UI.h"
#include "game/ui/Window.h"

namespace uitest {

// Windows the tests open. Each counts its own hooks so that tests can see which ran.
struct Hooks {
    int init = 0;
    int showed = 0;
    int hidden = 0;
};

// The template arguments become the answers of the three overrides, so a variant needs no body of
// its own.
template <int Z = 0, bool Background = false, bool ClosedByBackground = false>
class TestWindow : public game::ParameterlessWindow {
public:
    Hooks hooks;
    int ZOrder() const override { return Z; }
    bool NeedShowBackground() const override { return Background; }
    bool CanBeClosedByBackground() const override { return ClosedByBackground; }
    void OnInit() override { ++hooks.init; }
    void OnShowed() override { ++hooks.showed; }
    void OnHidden() override { ++hooks.hidden; }
};

// Separate types rather than aliases, because windows are registered and opened by type.
class PlainWindow : public TestWindow<> {};
class OtherWindow : public TestWindow<> {};
class ThirdWindow : public TestWindow<> {};
// With -5 here, -4 for MidWindow and 0 for the rest, tests have three distinct z values to order.
class FrontWindow : public TestWindow<-5> {};
class MidWindow : public TestWindow<-4> {};
class DimWindow : public TestWindow<0, true, true> {};
class AnimatedWindow : public TestWindow<> {};
class BrokenWindow : public TestWindow<> {};
class MissingWindow : public TestWindow<> {};  // no template

class ArgWindow : public game::ParameterWindow<int> {
public:
    // One entry per OnShow call, in call order, so a repeated show with the same value is still
    // visible.
    std::vector<int> args;
    void OnShow(const int& value) override { args.push_back(value); }
};

// The game's world over resources made for the test (the shipped controller and background,
// plus the tests' windows and widgets), with the UI initialised.
class UiFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0F / 60;

    void SetUp() override {
        namespace fs = std::filesystem;
        // Leftovers under the same name would make the copy of Main fail, as it does not allow
        // overwriting.
        fs::remove_all(dir);
        const fs::path source(VARNOLT_SOURCE_DIR);
        // Creates the root as well, which the copies below need as an existing parent.
        fs::create_directories(dir / "UI");
        fs::copy(source / "resources/Main", dir / "Main", fs::copy_options::recursive);
        fs::copy(source / "resources/UI/Background.json", dir / "UI/Background.json");
        // Copied last and with overwriting, so a test resource replaces a shipped one of the same
        // path.
        fs::copy(source / "tests/game/ui/resources", dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);

        RegisterTestWindows(registry);
        world.CreateScene("test");
        // Installed before UI::Init so that its messages are caught too. The text arrives as a
        // view and is copied into a string to outlast the call.
        previousSink = engine::EngineLog::SetSink(
            [this](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
        game::UI::Init();
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        engine::EngineLog::SetSink(previousSink);
        std::filesystem::remove_all(dir);
    }

    void Frame(float dt = kFrame) { world.Step(dt); }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            Frame(dt);
        }
    }
    game::WindowsController& controller() { return game::UI::Controller(); }
    engine::GameObject& container() {
        return controller().Canvas()->transform().Find("WindowContainer")->gameObject();
    }
    engine::GameObject& background() {
        return controller().Canvas()->transform().Find("WindowContainer/Background")->gameObject();
    }
    std::vector<std::string> StackNames() {
        std::vector<std::string> names;
        for (const auto& w : controller().GetVisibleStack()) {
            // An empty entry is kept as "null", so the result has the same length and order as the
            // stack.
            names.push_back(w ? w->name() : "null");
        }
        return names;
    }
    // A live instance of a test template under the canvas.
    engine::GameObject& Spawn(const std::string& path) {
        // The path must name an existing template, because the lookup result is dereferenced
        // directly.
        return resources->Instantiate(world, *resources->FindTemplate(path),
                                      &controller().Canvas()->transform());
    }

    // The process id separates test processes running side by side, the test name separates tests
    // within one. It needs a running test, which holds while a fixture is constructed.
    static std::filesystem::path TestDir() {
        return std::filesystem::temp_directory_path() /
               ("varnolt-ui-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // The game's own types are the builder's; only the tests' windows are added to them.
    static void RegisterTestWindows(engine::TypeRegistry& registry) {
        // The registry is a parameter so that a second world's registry can be filled the same
        // way.
        registry.Register<PlainWindow>("PlainWindow")
            .Register<OtherWindow>("OtherWindow")
            .Register<ThirdWindow>("ThirdWindow")
            .Register<FrontWindow>("FrontWindow")
            .Register<MidWindow>("MidWindow")
            .Register<DimWindow>("DimWindow")
            .Register<AnimatedWindow>("AnimatedWindow")
            .Register<BrokenWindow>("BrokenWindow")
            .Register<ArgWindow>("ArgWindow");
    }
    static game::GameWorldOptions OptionsFor(const std::filesystem::path& resources) {
        game::GameWorldOptions options;
        options.resourcesDir = resources;
        return options;
    }

    // Declaration order matters from here on: the directory initialises the game, and the
    // references, pointers and driver below are taken from the game. Destruction runs the other
    // way, so the driver goes before its world.
    std::filesystem::path dir = TestDir();
    game::GameWorld game{OptionsFor(dir)};
    engine::TypeRegistry& registry = game.registry();
    engine::World& world = game.world();
    engine::Resources* resources = &game.resources();
    engine::UiServer* ui = &game.ui();
    engine::UiDriver driver{world};
    engine::EngineLog::Sink previousSink;
    std::vector<std::string> logged;
};

}  // namespace uitest
