/*
 * Runs start-up as routines: one loads the game scene and makes it active, while Load awaits each
 * reported step before moving the bar. Close drops the first scene afterwards.
 */
#include "game/core/Loader.h"

#include <algorithm>

#include "engine/platform/EngineLog.h"

namespace game {

engine::Routine NullLoader::Load(ILoading* /*target*/, float /*progress*/) {
    co_await engine::NextFrame{};
}

void Loader::OnCreate() {
    StartRoutine(LoadGameScene());
}

engine::Routine Loader::LoadGameScene() {
    engine::World& w = world();
    std::shared_ptr<engine::SceneOperation> op =
        w.LoadSceneAsync(kGameScene, engine::LoadSceneMode::Additive);
    op->allowSceneActivation = false;
    // The engine holds a load at 0.9 until activation is allowed.
    co_await engine::Until{[op] { return op->progress() >= 0.9F; }};
    op->allowSceneActivation = true;
    SetFill(0.1F);
    // Allowing activation does not finish the load at once, so the scene is looked up only when
    // the operation is done.
    co_await engine::Until{[op] { return op->isDone(); }};
    if (engine::Scene* game = w.GetSceneByName(kGameScene)) {
        w.SetActiveScene(*game);
    }
}

engine::Routine Loader::Load(ILoading* target, float progress) {
    if (target != nullptr) {
        co_await target->Load();
    } else {
        co_await engine::NextFrame{};
    }
    // Only the lower end is clamped: -0.5 becomes 0, while 1.2 passes through unchanged.
    SetFill(std::max(0.0F, progress));
}

void Loader::Close() {
    engine::World& w = world();
    // With a single scene loaded nothing is unloaded, so the world is not left without one.
    if (w.sceneCount() > 1) {
        if (engine::Scene* first = w.GetSceneByBuildIndex(0)) {
            w.UnloadSceneAsync(*first);
        }
    }
}

void Loader::SetFill(float value) {
    if (LoaderView* v = _view.get()) {
        v->Fill(value);
    }
}

}  // namespace game
