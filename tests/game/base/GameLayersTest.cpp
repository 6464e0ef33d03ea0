/*
 * Checks that InstallGameLayers names the game's layers in the given world only, can be repeated,
 * and throws when a slot already has another name.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/World.h"
#include "game/base/GameLayers.h"

namespace {

TEST(GameLayersTest, InstallNamesTheGameLayersInThatWorldAlone) {
    engine::World game;
    engine::World other;
    game::InstallGameLayers(game);
    game::InstallGameLayers(game);  // a second install changes nothing
    for (const game::GameLayer& entry : game::kGameLayers) {
        EXPECT_EQ(game.layers().NameToLayer(entry.name), entry.layer) << entry.name;
        // The second world never had the install, so a name found there would mean shared layer
        // tables.
        EXPECT_EQ(other.layers().NameToLayer(entry.name), std::nullopt) << entry.name;
    }
    EXPECT_EQ(game.layers().LayerToName(engine::Layers::kWater), "Water");
    EXPECT_EQ(game.layers().NameToLayer("Ground"), 8);
}

TEST(GameLayersTest, ASlotTakenOtherwiseIsRefused) {
    engine::World world;
    // Slot 8 is where the install puts "Ground", so a different name there is a conflict.
    world.layers().Name(8, "Floor");
    EXPECT_THROW(game::InstallGameLayers(world), std::logic_error);
}

}  // namespace
