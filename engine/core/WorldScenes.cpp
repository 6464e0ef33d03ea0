// Scenes: loading them at once or over frames, unloading them, and retiring the ones unloaded
// while callbacks run until the end of the frame.
#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"

namespace engine {

namespace {
// OnDestroy may keep loading scenes; this bounds the passes of one frame.
constexpr int kMaxRetirePasses = 16;
}  // namespace

Scene& World::CreateScene(const std::string& name) {
    const int index =
        static_cast<int>(std::find(_config.buildScenes.begin(), _config.buildScenes.end(), name) -
                         _config.buildScenes.begin());
    // std::find returns end() for a name that is not listed, which makes index equal to the list's
    // size. With three build scenes the second gives 1, while an unknown name gives 3 and so
    // becomes -1.
    const int buildIndex = index < static_cast<int>(_config.buildScenes.size()) ? index : -1;
    _scenes.push_back(std::make_unique<Scene>(name, buildIndex));
    Scene& scene = *_scenes.back();
    scene._loaded = true;
    // A scene created while none is active becomes the active one, even when it is loaded
    // additively.
    if (_activeScene == nullptr) {
        _activeScene = &scene;
    }
    return scene;
}

void World::BuildScene(Scene& scene) {
    if (!_sceneBuilder) {
        throw std::runtime_error("No scene builder: cannot load scene " + scene.name());
    }
    _sceneBuilder(*this, scene);
}

Scene& World::LoadScene(const std::string& name, LoadSceneMode mode) {
    const RunningScope running(*this);
    if (mode == LoadSceneMode::Single) {
        UnloadAllScenes();
    }
    Scene& scene = CreateScene(name);
    try {
        BuildScene(scene);
    } catch (...) {
        // The partly built scene is taken down before the exception travels on, so it does not
        // stay in _scenes. A Single load has already unloaded the earlier scenes by then, and they
        // are not restored.
        UnloadSceneNow(scene);
        throw;
    }
    // Set after the build, so it overrides any SetActiveScene call the builder made.
    if (mode == LoadSceneMode::Single) {
        _activeScene = &scene;
    }
    return scene;
}

// Only queues the request. ProcessSceneOperations prepares it on one pass and builds the scene on
// a later one, once allowSceneActivation is set.
std::shared_ptr<SceneOperation> World::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<SceneOperation>(name);
    op->_additive = mode == LoadSceneMode::Additive;
    _sceneOperations.push_back(op);
    return op;
}

std::shared_ptr<SceneOperation> World::UnloadSceneAsync(Scene& scene) {
    auto op = std::make_shared<SceneOperation>(scene.name());
    op->_unload = true;
    op->_scene = &scene;  // by identity: several loaded scenes may share a name
    scene._unloading = true;
    _sceneOperations.push_back(op);
    return op;
}

bool World::SetActiveScene(Scene& scene) {
    if (!scene._loaded || &scene == _persistent.get()) {
        return false;
    }
    _activeScene = &scene;
    return true;
}

// Names need not be unique: the scene loaded earliest wins.
Scene* World::GetSceneByName(std::string_view name) const {
    for (const auto& scene : _scenes) {
        if (scene->name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

Scene* World::GetSceneByBuildIndex(int index) const {
    for (const auto& scene : _scenes) {
        if (scene->buildIndex() == index) {
            return scene.get();
        }
    }
    return nullptr;
}

// With no callback running, scenes are destroyed on the spot, last loaded first. Inside a callback
// they are only retired, so objects still executing are not freed under it. Both loops look at
// _scenes afresh each turn, because unloading can change the list.
void World::UnloadAllScenes() {
    if (_callbackDepth == 0) {
        while (!_scenes.empty()) {
            UnloadSceneNow(*_scenes.back());
        }
        return;
    }
    while (!_scenes.empty()) {
        RetireScene(*_scenes.front());
    }
}

void World::RetireScene(Scene& scene) {
    auto it = std::find_if(_scenes.begin(), _scenes.end(),
                           [&](const auto& p) { return p.get() == &scene; });
    if (it == _scenes.end()) {
        return;
    }
    ForgetOperationsOf(scene);
    scene._loaded = false;
    for (const auto& root : scene._roots) {
        Destroy(*root);
    }
    // Ownership moves to _retiredScenes before the emptied slot is erased; erasing first would
    // free the scene that the reference still names.
    _retiredScenes.push_back(std::move(*it));
    _scenes.erase(it);
    if (_activeScene == &scene) {
        _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
    }
}

void World::DestroyRetiredScenes() {
    // Their roots were queued for destruction; this takes whatever was added since and frees
    // the scenes. Bounded like the destroy passes in case OnDestroy keeps loading scenes.
    for (int pass = 0; pass < kMaxRetirePasses && !_retiredScenes.empty(); ++pass) {
        // Works on a local list, so a scene retired by an OnDestroy during this pass lands in the
        // emptied member and is taken by the next pass. Whatever remains after the last pass waits
        // for the next call.
        std::vector<std::unique_ptr<Scene>> scenes = std::move(_retiredScenes);
        _retiredScenes.clear();
        for (auto& scene : scenes) {
            DestroyRoots(*scene);
        }
    }
}

// Takes the last root afresh each turn instead of iterating, since destroying one may add or
// remove others. The loop ends only because DestroyNow takes the root out of _roots.
void World::DestroyRoots(Scene& scene) {
    while (!scene._roots.empty()) {
        DestroyNow(*scene._roots.back());
    }
}

void World::ForgetOperationsOf(const Scene& scene) {
    // Operations name scenes by identity; one unloaded now no longer has a scene to act on.
    for (const auto& op : _sceneOperations) {
        if (op->_scene == &scene) {
            op->_scene = nullptr;
        }
    }
}

void World::UnloadSceneNow(Scene& scene) {
    ForgetOperationsOf(scene);
    DestroyRoots(scene);
    // Looked up only after the roots are gone: their callbacks may load or unload scenes, which
    // would invalidate an iterator taken earlier.
    auto it = std::find_if(_scenes.begin(), _scenes.end(),
                           [&](const auto& p) { return p.get() == &scene; });
    if (it == _scenes.end()) {
        return;
    }
    // Keeps the scene alive until the return, past the active scene check. The caller's reference
    // dangles afterwards.
    std::unique_ptr<Scene> owned = std::move(*it);
    _scenes.erase(it);
    if (_activeScene == owned.get()) {
        _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
    }
}

void World::ProcessSceneOperations() {
    // Each operation advances one state per frame, so a loader can watch its progress.
    if (_sceneOperations.empty()) {
        return;
    }
    // Iterates over a copy because callbacks and the scene builder may queue more operations.
    // Those wait for the next call.
    std::vector<std::shared_ptr<SceneOperation>> pending = _sceneOperations;
    for (const auto& op : pending) {
        if (op->_unload) {
            if (op->_scene != nullptr) {
                // This also clears _scene in other operations on the same scene, so a second
                // queued unload of it simply completes.
                UnloadSceneNow(*op->_scene);
            }
            op->_progress = 1.0F;
            op->_done = true;
        } else if (!op->_prepared) {
            op->_prepared = true;
            op->_progress = 0.9F;
        } else if (op->allowSceneActivation) {
            if (!op->_additive) {
                while (!_scenes.empty()) {
                    UnloadSceneNow(*_scenes.back());
                }
            }
            Scene& scene = CreateScene(op->sceneName());
            try {
                BuildScene(scene);
                if (!op->_additive) {
                    _activeScene = &scene;
                }
            } catch (const std::exception& e) {
                // A failed load still finishes with full progress and _done set; only _failed
                // tells it apart from a successful one.
                EngineLog::Error("Scene " + op->sceneName() + " failed to load: " + e.what());
                UnloadSceneNow(scene);
                op->_failed = true;
            }
            op->_progress = 1.0F;
            op->_done = true;
        }
    }
    std::erase_if(_sceneOperations, [](const auto& op) { return op->_done; });
}

}  // namespace engine
