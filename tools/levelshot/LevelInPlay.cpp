#include "tools/levelshot/LevelInPlay.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/vcam/CameraBrain.h"
#include "game/core/GameWorld.h"
#include "game/core/Level.h"
#include "game/race/Character.h"
#include "game/race/HeadlessRace.h"
#include "game/race/RaceAutopilot.h"

namespace levelshot {
namespace {

constexpr int kMaxAlignFrames = 8;
// A level that never ends (a racer stuck) still stops: two minutes of race.
constexpr int64_t kMaxRaceFrames = 60 * 120;

game::GameWorldOptions WindowedOptions(const std::filesystem::path& resources,
                                       engine::WindowSize window) {
    game::GameWorldOptions options;
    options.headless = false;
    options.resourcesDir = resources;
    options.window.title = "varnolt-levelshot";
    options.window.size = window;
    return options;
}

}  // namespace

void FollowPlayer(engine::World& world, engine::Camera& camera) {
    const engine::Transform* player = nullptr;
    for (const game::Character* racer : world.FindObjectsOfType<game::Character>()) {
        if (racer->gameObject().CompareTag("Player")) {
            player = &racer->transform();
        }
    }
    if (player == nullptr) {
        return;
    }
    const engine::Vec3 at = player->position();
    camera.transform().SetPosition({0.0F, at.y + 6.0F, at.z - 9.0F});
    camera.transform().SetEulerAngles({22.0F, 0.0F, 0.0F});
}

LevelInPlay::LevelInPlay(const std::filesystem::path& resources, uint32_t levelId,
                         engine::WindowSize window)
    : _game(std::make_unique<game::GameWorld>(WindowedOptions(resources, window))) {
    engine::World& w = world();
    if (w.activeScene() == nullptr) {
        w.SetActiveScene(w.CreateScene("levelshot"));
    }
    // The game's main camera, which the level's camera rig looks for when it starts; its brain,
    // through which the rig would move it, stays off: the tool frames its shot itself.
    engine::GameObject& eye = w.CreateGameObject("Camera");
    eye.SetTag("MainCamera");
    _camera = &eye.AddComponent<engine::Camera>();
    _camera->farClipPlane = 400.0F;
    eye.AddComponent<engine::CameraBrain>().SetEnabled(false);
    const std::string path = "Levels/Level" + std::to_string(levelId);
    const engine::Template* tpl = _game->resources().FindTemplate(path);
    if (tpl == nullptr) {
        throw std::invalid_argument("no level template " + path);
    }
    _level = &_game->resources().Instantiate(w, *tpl);
    _driver = _level->GetComponent<game::Level>();
    if (_driver == nullptr) {
        throw std::logic_error(path + " has no Level on its root");
    }
    // As a headless race starts: the level's components start, then the race begins on a
    // frame where the physics clock meets the frame clock.
    w.Step(game::kHeadlessFrame);
    for (int i = 0; i < kMaxAlignFrames && w.time().ticks != w.time().fixedTicks; ++i) {
        w.Step(game::kHeadlessFrame);
    }
    if (_driver->Player) {
        _driver->Player->gameObject().AddComponent<game::RaceAutopilot>();
    }
    _driver->Init();
    // The level brings the game's camera rig; the tool looks through its own camera alone.
    const std::vector<engine::Camera*> cameras = engine::Camera::Enabled(w);
    for (engine::Camera* other : cameras) {
        if (other != _camera) {
            other->SetEnabled(false);
        }
    }
    _driver->Play();
    FollowPlayer(w, *_camera);
}

LevelInPlay::~LevelInPlay() = default;

engine::World& LevelInPlay::world() {
    return _game->world();
}

engine::RenderServer& LevelInPlay::render() {
    return _game->render();
}

void LevelInPlay::Step() {
    FollowPlayer(world(), *_camera);
    world().Step(game::kHeadlessFrame);
    ++_frame;
}

bool LevelInPlay::over() const {
    return _driver->IsEnded() || _frame > kMaxRaceFrames;
}

}  // namespace levelshot
