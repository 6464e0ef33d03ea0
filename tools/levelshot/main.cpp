// varnolt-levelshot: races a level as `varnolt --race` does, but in a window, with a camera
// behind the player, and writes a screenshot at each frame asked for.
// Usage: varnolt-levelshot <resources> <level id> <output prefix> <frame>...
// writes <output prefix>-<frame>.png for each frame.
#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderServer.h"
#include "game/core/GameRace.h"
#include "game/core/GameWorld.h"
#include "game/race/Character.h"
#include "tools/levelshot/LevelInPlay.h"

namespace {

// The whole text must be one number from 0 up: "12a" stops short of the end, "-1" fails the range
// test, and an empty or too large number gives an error code. After a false result out may still
// have changed, as "12a" leaves 12 in it.
bool ParseNumber(const std::string& text, int64_t& out) {
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), out);
    return err == std::errc() && end == text.data() + text.size() && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: varnolt-levelshot <resources> <level id> <output prefix> <frame>...\n";
        return 2;
    }
    int64_t levelId = 0;
    // A set, so a frame given twice is shot once and the order of the arguments does not matter.
    std::set<int64_t> frames;
    if (!ParseNumber(argv[2], levelId)) {
        std::cerr << "varnolt-levelshot: bad level id " << argv[2] << "\n";
        return 2;
    }
    // All frames are parsed before the game is created, so a typing error is reported without a
    // window opening first.
    for (int i = 4; i < argc; ++i) {
        int64_t frame = 0;
        if (!ParseNumber(argv[i], frame)) {
            std::cerr << "varnolt-levelshot: bad frame " << argv[i] << "\n";
            return 2;
        }
        frames.insert(frame);
    }
    try {
        game::GameWorldOptions options;
        options.headless = false;
        options.resourcesDir = argv[1];
        game::GameWorld game(std::move(options));
        engine::World& world = game.world();
        if (world.activeScene() == nullptr) {
            world.SetActiveScene(world.CreateScene("levelshot"));
        }
        auto& camera = world.CreateGameObject("Camera").AddComponent<engine::Camera>();
        camera.farClipPlane = 400.0F;
        const std::string prefix = argv[3];
        const auto id = static_cast<uint32_t>(levelId);
        // The callback places the camera before any screenshot of that frame is taken. A requested
        // frame for which it is not called, such as one after the race has ended, gives no picture
        // and no error. The lambda holds references to locals here, so it must not outlive this
        // block.
        const game::RaceReport report = game::RunHeadlessRace(world, id, true, [&](int64_t frame) {
            levelshot::FollowPlayer(world, camera);
            if (frames.contains(frame)) {
                game.render().Screenshot(prefix + "-" + std::to_string(frame) + ".png");
            }
        });
        std::cout << game::FormatRaceReport(report) << "\n";
    } catch (const std::exception& e) {
        std::cerr << "varnolt-levelshot: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
