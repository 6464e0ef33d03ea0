// Levels are copied from a prototype the world keeps: each copy must be the level its template
// builds, object for object, and a level built again must not carry anything of the last one.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "game/core/GameWorld.h"
#include "game/core/LevelInstance.h"
#include "game/core/LevelSettings.h"

namespace {

// One line per object, and one per component, with what the race and the view depend on.
void Describe(const engine::GameObject& object, const std::string& path,
              std::vector<std::string>& out) {
    const engine::Transform& t = object.transform();
    auto vec = [](const engine::Vec3& v) {
        return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
    };
    const engine::Quat q = t.localRotation();
    out.push_back(path + " active=" + std::to_string(object.activeSelf()) +
                  " layer=" + std::to_string(object.layer()) + " tag=" + object.tag() +
                  " at=" + vec(t.localPosition()) + " scale=" + vec(t.localScale()) +
                  " turn=" + std::to_string(q.w) + "," + vec({q.x, q.y, q.z}));
    for (const auto& component : object.components()) {
        const engine::Component& c = *component;
        std::string line =
            path + " " + typeid(c).name() + " enabled=" + std::to_string(component->enabled());
        if (const auto* collider = dynamic_cast<const engine::Collider*>(component.get())) {
            line += " trigger=" + std::to_string(collider->isTrigger()) +
                    " center=" + vec(collider->center());
        }
        out.push_back(line);
    }
    for (int i = 0; i < t.childCount(); ++i) {
        const engine::GameObject& child = t.GetChild(i).gameObject();
        Describe(child, path + "/" + child.name(), out);
    }
}

std::vector<std::string> Described(const engine::GameObject& root) {
    std::vector<std::string> out;
    Describe(root, root.name(), out);
    return out;
}

game::GameWorldOptions Shipped() {
    game::GameWorldOptions options;
    options.resourcesDir = std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources";
    return options;
}

TEST(LevelInstanceTest, EveryShippedLevelCopiedIsTheLevelItsTemplateBuilds) {
    game::GameWorld game(Shipped());
    engine::World& world = game.world();
    for (uint32_t id = 1; id <= 12; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        const engine::Template* tpl =
            game.resources().FindTemplate(game::LevelSettings::GetTemplatePath(id));
        ASSERT_NE(tpl, nullptr);
        engine::GameObject& built = game.resources().Instantiate(world, *tpl);
        const std::vector<std::string> expected = Described(built);
        world.DestroyImmediate(built);

        engine::GameObject& copy = game::BuildLevelInstance(world, *tpl);
        EXPECT_TRUE(copy.activeInHierarchy());
        EXPECT_EQ(Described(copy), expected);
        // The first copy raced a while: the next one still starts as the template does.
        for (int frame = 0; frame < 120; ++frame) {
            world.Step(1.0F / 60.0F);
        }
        world.DestroyImmediate(copy);
        engine::GameObject& again = game::BuildLevelInstance(world, *tpl);
        EXPECT_EQ(Described(again), expected);
        world.DestroyImmediate(again);
    }
}

}  // namespace
