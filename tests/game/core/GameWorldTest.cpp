// The world builder: every world it makes holds the same servers and types, picks back ends by
// driver name, builds scenes from the resources and races levels headless.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/NullAudioServer.h"
#include "engine/haptics/NullHapticsServer.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/render/NullRenderServer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/UiServer.h"
#include "game/core/GameRace.h"
#include "game/core/GameWorld.h"
#include "tests/support/TempDir.h"

namespace {

// Points at the source tree's resources, so these tests need no packed bundle from the build.
std::filesystem::path ShippedResources() {
    return std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources";
}

// Sets only the resource directory. Everything else keeps its default, which means a headless
// world with preferences that are not shared with other worlds.
game::GameWorldOptions Over(const std::filesystem::path& resources) {
    game::GameWorldOptions options;
    options.resourcesDir = resources;
    return options;
}

// Servers are looked up both by their general type and by their null type, so a lookup has to work
// through either. Comparing addresses proves that the world and the game's accessors hand out the
// same object, not two of a kind.
TEST(GameWorldTest, AHeadlessWorldHoldsEveryServerWithTheNullBackEnds) {
    game::GameWorld game(Over(ShippedResources()));
    engine::World& world = game.world();
    EXPECT_TRUE(world.headless());
    EXPECT_EQ(world.GetServer<engine::PhysicsServer>(), &game.physics());
    EXPECT_EQ(world.GetServer<engine::TweenServer>(), &game.tweens());
    EXPECT_EQ(world.GetServer<engine::UiServer>(), &game.ui());
    EXPECT_EQ(world.GetServer<engine::Resources>(), &game.resources());
    EXPECT_EQ(world.GetServer<engine::RenderServer>(), &game.render());
    EXPECT_EQ(world.GetServer<engine::AudioServer>(), &game.audio());
    EXPECT_EQ(world.GetServer<engine::HapticsServer>(), &game.haptics());
    EXPECT_NE(world.GetServer<engine::NullRenderServer>(), nullptr);
    EXPECT_NE(world.GetServer<engine::NullAudioServer>(), nullptr);
    EXPECT_NE(world.GetServer<engine::NullHapticsServer>(), nullptr);
    EXPECT_EQ(game.resources().root(), ShippedResources());
    // The UI is laid out for the screen the renderer draws into.
    const engine::WindowSize size = game.render().windowSize();
    EXPECT_EQ(game.ui().screen().width, size.width);
    EXPECT_EQ(game.ui().screen().height, size.height);
    // A single step draws exactly one frame, even with the null renderer.
    world.Step(1.0F / 60);
    EXPECT_EQ(game.render().framesDrawn(), 1);
}

TEST(GameWorldTest, EveryTemplateTypeIsRegisteredOnceAndTestsMayAddTheirOwn) {
    game::GameWorld game(Over(ShippedResources()));
    // One of each library's: physics, tweens, splines, engine UI, animation, core, game UI, race.
    for (const char* name : {"BoxCollider", "Rigidbody", "SplineComputer", "Canvas", "Button",
                             "Animator", "Loader", "LoaderView", "WindowsController",
                             "SliderControl", "CharacterMovement", "Level", "Fan"}) {
        // The name is streamed into the failure, since the loop would otherwise not tell which
        // type is missing.
        EXPECT_NE(game.registry().Find(name), nullptr) << name;
    }
    // The type is registered through the game and looked up through the resources, which shows
    // that both use one registry. A type added after the world is built can therefore still be
    // found when templates are read.
    class Probe : public engine::Component {};
    game.registry().Register<Probe>("Probe");
    EXPECT_NE(game.resources().registry().Find("Probe"), nullptr);
    // The constructor has already registered the full set, so a second pass meets names that are
    // taken and throws instead of replacing them.
    EXPECT_THROW(game::RegisterAllTypes(game.registry()), std::logic_error);
}

// Each row gives the mode and three driver names, where an empty name asks for the default.
// Windowed with no names gives gl, sdl and sdl; headless gives null for all three. Naming the null
// renderer in a windowed game changes the renderer alone, so audio and haptics stay sdl. Headless
// with gl is refused although gl is a known name.
TEST(GameWorldTest, DriversDefaultByModeAndUnknownOrHeadlessDrawingNamesAreRefused) {
    struct Case {
        bool headless;
        const char* render;
        const char* audio;
        const char* haptics;
        const char* expectRender;  // nullptr: refused
    };
    const Case cases[] = {
        {true, "", "", "", "null"},        {true, "null", "null", "null", "null"},
        {false, "", "", "", "gl"},         {false, "null", "", "", "null"},
        {true, "gl", "", "", nullptr},     {false, "vulkan", "", "", nullptr},
        {false, "", "pulse", "", nullptr}, {false, "", "", "rumble", nullptr},
    };
    for (const Case& c : cases) {
        game::GameWorldOptions options;
        options.headless = c.headless;
        options.renderDriver = c.render;
        options.audioDriver = c.audio;
        options.hapticsDriver = c.haptics;
        // Spells out the whole row, because all rows share the same few assertions.
        const std::string label = std::string(c.headless ? "headless " : "windowed ") + "render '" +
                                  c.render + "' audio '" + c.audio + "' haptics '" + c.haptics +
                                  "'";
        if (c.expectRender == nullptr) {
            EXPECT_THROW(game::GameDrivers::From(options), std::invalid_argument) << label;
            // The builder refuses before it opens or makes anything.
            EXPECT_THROW(game::GameWorld{options}, std::invalid_argument) << label;
        } else {
            // Accepted rows only resolve the names and build no world, so the gl row needs no
            // display or graphics context.
            const game::GameDrivers drivers = game::GameDrivers::From(options);
            EXPECT_EQ(drivers.render, c.expectRender) << label;
            // A windowed game plays sound and rumbles by default; a headless one never does.
            const char* device = c.headless ? "null" : "sdl";
            EXPECT_EQ(drivers.audio, device) << label;
            EXPECT_EQ(drivers.haptics, device) << label;
        }
    }
}

// Being windowed is a matter of the mode, not of the renderer: the world still reports that it is
// not headless while nothing is drawn to a screen.
TEST(GameWorldTest, AWindowedWorldWithTheNullRendererRunsWithoutADisplay) {
    game::GameWorldOptions options = Over(ShippedResources());
    options.headless = false;
    options.renderDriver = "null";
    game::GameWorld game(options);
    EXPECT_FALSE(game.world().headless());
    EXPECT_EQ(game.render().driverName(), "null");
}

TEST(GameWorldTest, ScenesAreBuiltFromTheResourcesAndAFailedBuildIsFlagged) {
    test_support::TempDir tmp;
    // A minimal scene pair: one object that builds, and one whose component type is not
    // registered.
    tmp.Write("Scenes/loading.json", R"({"objects": [{"name": "Splash"}]})");
    tmp.Write("Scenes/game.json",
              R"({"objects": [{"name": "Broken", "components": [{"type": "Nope"}]}]})");
    game::GameWorld game(Over(tmp.path()));
    engine::World& world = game.world();
    world.LoadScene("loading");
    EXPECT_NE(world.Find("Splash"), nullptr);
    // Checked between the two loads, so the flag is known to be clear after a good build and
    // raised by the bad one.
    EXPECT_FALSE(game.sceneBuildFailed());
    // The error reaches the caller as well as setting the flag, so code that swallows the
    // exception can still ask whether the build failed.
    EXPECT_ANY_THROW(world.LoadScene("game"));
    EXPECT_TRUE(game.sceneBuildFailed());
}

TEST(GameWorldTest, EachWorldKeepsItsOwnDataWhereItIsTold) {
    test_support::TempDir tmp;
    game::GameWorldOptions options = Over(ShippedResources());
    options.paths = engine::Paths::InDirectory(tmp.path());
    options.deviceId = "device-7";
    options.seed = 42;
    {
        // The inner scope ends the first world before the second opens the same directory, so the
        // value 3 can only come back from what was stored there.
        game::GameWorld game(options);
        EXPECT_EQ(game.world().deviceId(), "device-7");
        EXPECT_EQ(game.world().paths().dataDir, tmp.path());
        game.world().preferences().SetInt("probe", 3);
        game.world().Quit();
    }
    game::GameWorld again(options);
    EXPECT_EQ(again.world().preferences().GetInt("probe", 0), 3);
    // An in-memory world reads nothing of it.
    game::GameWorld memory(Over(ShippedResources()));
    EXPECT_EQ(memory.world().preferences().GetInt("probe", 0), 0);
}

// Runs a complete race on level 3. Both racers must have a finishing time, and a winner must be
// named.
TEST(GameRaceTest, AFreshWorldRacesAShippedLevel) {
    const game::RaceReport report = game::RunHeadlessRace(ShippedResources(), 3, true);
    EXPECT_EQ(report.levelId, 3U);
    EXPECT_TRUE(report.playerTime.has_value());
    EXPECT_TRUE(report.botTime.has_value());
    EXPECT_NE(report.winner, game::RaceReport::Winner::None);
}

// Ids are taken from file names, since every file holds the same empty object. Level2, Level10 and
// Level1 count; a leading zero, a letter, no digits, another extension or another prefix rules a
// file out. The result is in numeric order, 1, 2, 10, where sorting by name would put 10 before 2.
TEST(GameRaceTest, LevelIdsComeFromTheLevelTemplatesAlone) {
    test_support::TempDir tmp;
    for (const char* file :
         {"Levels/Level2.json", "Levels/Level10.json", "Levels/Level1.json", "Levels/Level03.json",
          "Levels/LevelX.json", "Levels/Level4.txt", "Levels/Track5.json", "Levels/Level.json"}) {
        tmp.Write(file, "{}");
    }
    game::GameWorld game(Over(tmp.path()));
    EXPECT_EQ(game::LevelIds(game.resources()), (std::vector<uint32_t>{1, 2, 10}));
    game::GameWorld shipped(Over(ShippedResources()));
    // This count follows the shipped level templates and has to change when one is added or
    // removed.
    EXPECT_EQ(game::LevelIds(shipped.resources()).size(), 12U);
    test_support::TempDir empty;
    game::GameWorld none(Over(empty.path()));
    // A resource directory without a Levels folder gives an empty list, not an error.
    EXPECT_TRUE(game::LevelIds(none.resources()).empty());
}

}  // namespace
