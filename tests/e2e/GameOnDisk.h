#pragma once

// A whole game, headless, over a data directory of its own: started from the loading scene as
// the binary starts it, quit as a player leaves it (the game saves), and started again on the
// same directory to see what a restart keeps. The end-to-end journeys build on it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/testing/UiDriver.h"
#include "game/core/G.h"
#include "game/core/GameWorld.h"
#include "game/economy/NetTime.h"
#include "game/persist/Save.h"
#include "game/persist/dump/SaveDump.h"
#include "tests/support/TempDir.h"

namespace e2e {

class GameOnDiskTest : public ::testing::Test {
protected:
    // What a start waits for besides the game root's start-up.
    enum class Wait { StartUp, TrustedTime };

    // Starts the game and steps it until it is ready; the trusted clock answers from a thread of
    // its own in real time, so that wait also sleeps between frames, up to a few seconds.
    void StartGame(const std::string& deviceId, const std::string& timeServer, Wait wait) {
        _deviceId = deviceId;
        game::GameWorldOptions options;
        options.resourcesDir = std::filesystem::path(VARNOLT_BINARY_DIR) / "resources";
        options.paths = engine::Paths::InDirectory(dataDir);
        options.deviceId = deviceId;
        options.timeServer = timeServer;
        game = std::make_unique<game::GameWorld>(std::move(options));
        world().LoadScene("loading");
        for (int i = 0; i < 1000 && !Ready(wait); ++i) {
            Frame();
            if (wait == Wait::TrustedTime) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        ASSERT_TRUE(Ready(wait)) << "start-up or the trusted clock never came";
        driver = std::make_unique<engine::UiDriver>(world());
    }
    void QuitGame() {
        if (game) {
            driver.reset();
            world().Quit();
            game.reset();
        }
    }
    void TearDown() override { QuitGame(); }

    engine::World& world() { return game->world(); }
    void Frame() { world().Step(1.0F / 60.0F); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    game::G* Root() { return world().FindObjectOfType<game::G>(true); }
    bool StartedUp() { return Root() != nullptr && Root()->StartUpDone(); }
    // Steps until the element is shown, as a player waits (an advertisement, a section still
    // filling); false when it never is.
    bool WaitFor(const std::string& path, int maxFrames = 60 * 10) {
        for (int i = 0; i < maxFrames && !driver->IsShown(path); ++i) {
            Frame();
        }
        return driver->IsShown(path);
    }
    std::string TextAt(const std::string& path) {
        return driver->Get(path).gameObject().GetComponent<engine::Text>()->text();
    }
    // The save file as it stands on disk, decrypted with this game's device id.
    nlohmann::json SaveFile() {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(game::DumpSave(dataDir / "game.dat", _deviceId, out, err), 0) << err.str();
        return nlohmann::json::parse(out.str());
    }
    static game::Inventory& Inventory() { return game::Save::Inventory(); }
    static uint32_t Coins() {
        return Inventory().GetConsumableItemAmount(game::EnumConsumable::COIN);
    }

    test_support::TempDir tmp;
    std::filesystem::path dataDir = tmp.path() / "data";
    std::unique_ptr<game::GameWorld> game;
    std::unique_ptr<engine::UiDriver> driver;

private:
    std::string _deviceId;

    bool Ready(Wait wait) {
        if (!StartedUp()) {
            return false;
        }
        return wait == Wait::StartUp || game::NetTime::Instance()->IsAvailable.Value();
    }
};

}  // namespace e2e
