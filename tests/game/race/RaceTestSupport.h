#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "game/core/GameWorld.h"

namespace race_test {

// The shipped resources: the source tree's, so the tests never read a stale copy.
inline std::filesystem::path ResourcesRoot() {
    return std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources";
}

// The game's headless world over root (the shipped resources unless told), with a scene for
// the race: the same world the game and a headless race run in.
class RaceWorld : public game::GameWorld {
public:
    explicit RaceWorld(const std::filesystem::path& root = ResourcesRoot())
        : GameWorld(OptionsFor(root)) {
        world().CreateScene("race");
    }

private:
    static game::GameWorldOptions OptionsFor(const std::filesystem::path& root) {
        game::GameWorldOptions options;
        options.resourcesDir = root;
        return options;
    }
};

inline engine::GameObject& AddBox(engine::World& world, const std::string& name, const char* layer,
                                  const engine::Vec3& center, const engine::Vec3& size,
                                  bool trigger = false) {
    engine::GameObject& o = world.CreateGameObject(name);
    o.SetLayer(*world.layers().NameToLayer(layer));
    o.transform().SetPosition(center);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
}

// Ground whose top is at y = top, from z0 to z1, eight units wide.
inline engine::GameObject& AddGround(engine::World& world, float z0, float z1, float top = 0.0F) {
    return AddBox(world, "Ground", "Ground", {0.0F, top - 1.0F, (z0 + z1) / 2.0F},
                  {8.0F, 2.0F, z1 - z0});
}

// A water volume with its surface at y = surface, four deep.
inline engine::GameObject& AddWater(engine::World& world, float z0, float z1, float surface) {
    return AddBox(world, "Water", "Water", {0.0F, surface - 2.0F, (z0 + z1) / 2.0F},
                  {8.0F, 4.0F, z1 - z0}, true);
}

inline engine::GameObject& SpawnRacer(RaceWorld& race, const engine::Vec3& at) {
    const engine::Template* tpl = race.resources().FindTemplate("Race/Racer");
    engine::GameObject& racer = race.resources().Instantiate(race.world(), *tpl);
    racer.transform().SetPosition(at);
    return racer;
}

inline void Simulate(engine::World& world, float seconds) {
    for (float t = 0.0F; t < seconds; t += 1.0F / 60.0F) {
        world.Step(1.0F / 60.0F);
    }
}

}  // namespace race_test
