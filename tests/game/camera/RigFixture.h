/*
 * Gives each camera test a game world of its own over a temporary resources folder. SetUp fills
 * the folder with the shipped rig template, makes a scene and sends log lines to a list; the test
 * then starts the rig, steps time in frames of 1/60 s and searches the list. A test that wants
 * another rig replaces the template before CameraManager::Init. TearDown puts the former log sink
 * back and deletes the folder.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"
#include "engine/render/Presentation.h"
#include "game/camera/CameraManager.h"
#include "game/core/GameWorld.h"

namespace camtest {

// The game's world over a resources folder holding the shipped rig template (and any the test
// writes), with a scene to put racers in.
class RigFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0F / 60;

    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(dir / "Main");
        fs::copy(fs::path(VARNOLT_SOURCE_DIR) / "resources/Main/CameraController.json",
                 dir / "Main/CameraController.json", fs::copy_options::overwrite_existing);
        world.CreateScene("test");
        engine::ShowPresentationHeadless(world);  // what a player would see, with no GPU
        // The sink captures this fixture, so TearDown has to restore the previous one before the
        // fixture goes away.
        previousSink = engine::EngineLog::SetSink(
            [this](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
    }
    void TearDown() override {
        engine::EngineLog::SetSink(previousSink);
        std::filesystem::remove_all(dir);
    }

    // Replaces the rig template with text.
    void WriteRig(const std::string& json) {
        std::ofstream(dir / "Main/CameraController.json") << json;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(kFrame);
        }
    }
    bool Logged(std::string_view fragment) const {
        for (const std::string& line : logged) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    game::CameraController& rig() { return game::CameraManager::Controller(); }

    // The process id and the test's name keep tests that run at the same time out of each other's
    // folder.
    static std::filesystem::path TestDir() {
        return std::filesystem::temp_directory_path() /
               ("varnolt-camera-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    static game::GameWorldOptions OptionsFor(const std::filesystem::path& resources) {
        game::GameWorldOptions options;
        options.resourcesDir = resources;
        return options;
    }

    // Members are initialised in the order declared: game needs dir, and world refers into game,
    // so these three must stay in this order.
    std::filesystem::path dir = TestDir();
    game::GameWorld game{OptionsFor(dir)};
    engine::World& world = game.world();
    engine::EngineLog::Sink previousSink;
    std::vector<std::string> logged;
};

}  // namespace camtest
