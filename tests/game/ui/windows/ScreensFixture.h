#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/testing/UiDriver.h"
#include "game/core/GameWorld.h"
#include "game/persist/Save.h"
#include "game/ui/UI.h"
#include "game/ui/windows/LevelFlow.h"
#include "tests/game/persist/PersistTestSupport.h"

namespace game::test {

// The session as the screens see it: counts what they ask for and keeps the earned coins the
// way the session does (a win's 15, multiplied, banked into the inventory).
struct FakeLevelFlow : ILevelFlow {
    int launched = 0, built = 0, restarted = 0, skipped = 0, saved = 0;
    int earned = 0;
    int completed = 0;
    bool hasLevel = false;
    float player = 0.0F, bot = 0.0F;

    void LaunchLevel() override { ++launched; }
    void BuildLevel() override {
        ++built;
        UI::HideVisibleStack();
    }
    void Restart() override {
        ++restarted;
        BuildLevel();
    }
    void SkipLevel() override {
        ++skipped;
        ++completed;
        BuildLevel();
    }
    int EarnedCoins() const override { return earned; }
    void AddEarnedCoins(int amount) override { earned += amount; }
    void MultiplyEarnedCoins(int multiplier) override { earned *= multiplier; }
    void SaveEarnedCoins() override {
        ++saved;
        if (earned > 0) {
            Save::Inventory().AddConsumableItem(EnumConsumable::COIN,
                                                static_cast<uint32_t>(earned));
        }
        earned = 0;
    }
    bool HasLevel() const override { return hasLevel; }
    float PlayerProgress() const override { return player; }
    float BotProgress() const override { return bot; }
    int CompletedLevels() const override { return completed; }
};

// The item records the player's wallet looks its coins and keys up in.
inline const ItemCatalog& TestItems() {
    static const ItemCatalog catalog;
    return catalog;
}

inline GameWorldOptions ShippedResources() {
    GameWorldOptions options;
    options.resourcesDir = std::string(VARNOLT_SOURCE_DIR) + "/resources";
    return options;
}

// The game's world on the shipped window templates with the window framework up and a fake
// session installed; the driver presses what a player would.
class ScreensTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0F / 60;

    void SetUp() override {
        world.CreateScene("test");
        Save::Inventory().SetItemLookup(TestItems().Lookup());
        UI::Init();
        LevelFlow::Install(flow);
    }
    void TearDown() override { LevelFlow::Uninstall(flow); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(kFrame);
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5F)); }

    GameWorld game{ShippedResources()};
    engine::World& world = game.world();
    FakeLevelFlow flow;
    engine::UiDriver driver{world};
};

}  // namespace game::test
