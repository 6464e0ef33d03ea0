#pragma once

#include <string>

namespace engine {

class Scene;

// The progress of one asynchronous scene load or unload. A load holds at 0.9 while
// allowSceneActivation is false, the way a loading screen expects.
class SceneOperation {
public:
    explicit SceneOperation(std::string sceneName) : _sceneName(std::move(sceneName)) {}

    const std::string& sceneName() const { return _sceneName; }
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool failed() const { return _failed; }
    bool allowSceneActivation = true;

private:
    friend class World;
    std::string _sceneName;
    float _progress = 0.0F;
    bool _done = false;
    bool _failed = false;
    bool _prepared = false;
    bool _unload = false;
    bool _additive = true;
    Scene* _scene = nullptr;  // the scene to unload; cleared when it goes by other means
};

}  // namespace engine
