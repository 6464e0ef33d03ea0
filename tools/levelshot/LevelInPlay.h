#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/render/RenderServer.h"

namespace engine {
class Camera;
class GameObject;
class World;
}  // namespace engine

namespace game {
class GameWorld;
class Level;
}  // namespace game

namespace levelshot {

// Behind and above the player, looking down the track; nothing moves when there is no player.
void FollowPlayer(engine::World& world, engine::Camera& camera);

// A level being raced in a GL window, one frame at a time, as varnolt-levelshot shows it: the
// game's world with the GL back end, the level's template built and started, the autopilot
// driving the player and a camera following it. For the tools, tests and benchmarks that look
// at a level in play. Throws engine::RenderError when no GL window can be had and
// std::invalid_argument for a level without a template.
class LevelInPlay {
public:
    LevelInPlay(const std::filesystem::path& resources, uint32_t levelId,
                engine::WindowSize window);
    ~LevelInPlay();
    LevelInPlay(const LevelInPlay&) = delete;
    LevelInPlay& operator=(const LevelInPlay&) = delete;

    // One race frame: the camera follows the player, then the world steps and draws.
    void Step();
    // The first racer is through the finish (or two minutes of race went by).
    bool over() const;
    int64_t frame() const { return _frame; }

    game::GameWorld& game() { return *_game; }
    engine::World& world();
    engine::RenderServer& render();
    engine::Camera& camera() { return *_camera; }

private:
    std::unique_ptr<game::GameWorld> _game;
    engine::Camera* _camera = nullptr;
    engine::GameObject* _level = nullptr;
    game::Level* _driver = nullptr;
    int64_t _frame = 0;
};

}  // namespace levelshot
