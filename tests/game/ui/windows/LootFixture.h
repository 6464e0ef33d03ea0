#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/configs/Configs.h"
#include "game/configs/ConfigsExtensions.h"
#include "game/ui/UI.h"
#include "game/ui/windows/CoinsCounterWindow.h"
#include "tests/game/ui/windows/ScreensFixture.h"

namespace game::test {

// The screens' fake session with the game's configuration and a level object, as the coins
// dropped in play need them.
struct LootFlow : FakeLevelFlow {
    Configs* configs = nullptr;
    engine::Transform* level = nullptr;
    engine::Transform* player = nullptr;
    int added = 0;  // calls of AddEarnedCoins

    void AddEarnedCoins(int amount) override {
        ++added;
        FakeLevelFlow::AddEarnedCoins(amount);
    }
    Configs* GameConfigs() override { return configs; }
    engine::Transform* LevelTransform() const override { return level; }
    engine::Transform* PlayerTransform() const override { return player; }
};

// The game's world on the shipped templates and the packed configuration, with a main camera
// looking down +z, the coin counter shown and the fake session installed.
class LootTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0F / 60;

    void SetUp() override {
        const auto bundle = std::filesystem::path(VARNOLT_BINARY_DIR) /
                            "resources/ext_config/configs/packed_bundle.bytes";
        ASSERT_TRUE(ConfigsExtensions::LoadFile(configs, bundle)) << bundle;
        world.CreateScene("test");
        Save::Inventory().SetItemLookup(TestItems().Lookup());
        UI::Init();
        auto& camera = world.CreateGameObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        levelObject = &world.CreateGameObject("Level");
        flow.configs = &configs;
        flow.level = &levelObject->transform();
        LevelFlow::Install(flow);
        counter = UI::ShowWindow<CoinsCounterWindow>();
        ASSERT_NE(counter, nullptr);
        counter->SetCoinsText(0);
        Frames(1);
    }
    void TearDown() override { LevelFlow::Uninstall(flow); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(kFrame);
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5F)); }

    engine::Camera& MainCamera() const { return *engine::Camera::Main(world); }

    GameWorld game{ShippedResources()};
    engine::World& world = game.world();
    Configs configs;
    LootFlow flow;
    engine::GameObject* levelObject = nullptr;
    CoinsCounterWindow* counter = nullptr;
};

}  // namespace game::test
