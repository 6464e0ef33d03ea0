#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "game/core/G.h"
#include "game/core/GameWorld.h"
#include "game/core/Level.h"
#include "game/core/Session.h"
#include "game/race/Character.h"
#include "game/sdk/IProductSDK.h"
#include "game/sdk/ProductStatistics.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrustedTimeServer.h"

namespace core_test {

// The build's resources: the shipped templates with the packed configuration bundle.
inline std::filesystem::path BuiltResources() {
    return std::filesystem::path(VARNOLT_BINARY_DIR) / "resources";
}

// One progression event as the analytics adapter hears it.
struct Progression {
    game::EnumProductProgressStatus status;
    std::string name;
    friend bool operator==(const Progression&, const Progression&) = default;
};

// Keeps the progression events instead of sending them.
class RecordingProductSDK final : public game::IProductSDK {
public:
    explicit RecordingProductSDK(std::vector<Progression>& events) : _events(events) {}
    void Init() override {}
    void AddProgressionEvent(game::EnumProductProgressStatus status,
                             const std::string& progression) override {
        _events.push_back({status, progression});
    }
    void AddResourcesEvent(game::EnumProductResourcesFlow, const std::string&, float,
                           const std::string&, const std::string&) override {}
    void AddAdEvent(game::EnumProductAdAction, game::EnumProductAdType, const std::string&,
                    const std::string&) override {}

private:
    std::vector<Progression>& _events;
};

// A headless game over the built resources, keeping its save and preferences in a data
// directory of its own (the same one across restarts of the game).
class GameFixture : public ::testing::Test {
protected:
    static constexpr int kStartUpFrames = 60;

    void TearDown() override { Stop(); }

    game::GameWorldOptions Options(const std::filesystem::path& resources) const {
        game::GameWorldOptions options;
        options.resourcesDir = resources;
        options.paths = engine::Paths::InDirectory(dataDir);
        options.deviceId = "test-device-0001";
        options.timeServer = time.Url();
        return options;
    }

    // Opens the first scene ("loading", or "game" alone) and steps until start-up is over.
    game::G& Start(bool withLoadingScene = true,
                   const std::filesystem::path& resources = BuiltResources()) {
        Stop();
        game = std::make_unique<game::GameWorld>(Options(resources));
        world().LoadScene(withLoadingScene ? "loading" : "game");
        for (int i = 0; i < kStartUpFrames && !Started(); ++i) {
            Frame();
        }
        game::G* root = Root();
        EXPECT_NE(root, nullptr);
        EXPECT_TRUE(root != nullptr && root->StartUpDone())
            << (root != nullptr ? root->StartUpError() : "no G");
        return *root;
    }
    // The quit notification (the game saves), then the world goes.
    void Stop() {
        if (game) {
            world().Quit();
            game.reset();
        }
    }

    bool Started() {
        game::G* root = Root();
        return root != nullptr && (root->StartUpDone() || !root->StartUpError().empty());
    }
    game::G* Root() { return world().FindObjectOfType<game::G>(true); }
    game::Session& Session() { return *Root()->Session(); }
    game::Level& Level() { return *Root()->Level(); }
    engine::World& world() { return game->world(); }
    void Frame() { world().Step(1.0F / 60.0F); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    // Analytics from here on go to events.
    void RecordAnalytics() {
        game::ProductStatistics::Init(std::make_unique<RecordingProductSDK>(events));
    }

    test_support::TrustedTimeServer time;
    test_support::TempDir tmp;
    std::filesystem::path dataDir = tmp.path() / "data";
    std::unique_ptr<game::GameWorld> game;
    std::vector<Progression> events;
};

}  // namespace core_test
