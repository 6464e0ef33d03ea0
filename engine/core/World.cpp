#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/platform/EngineLog.h"

namespace engine {

namespace {
World* g_current = nullptr;  // the running world: the engine's one static entry point
constexpr int kMaxDestroyPasses = 16;

// Marks the stretch in which object callbacks may be on the stack, where tearing objects down
// at once would pull them from under their own running code.
class CallbackScope {
public:
    explicit CallbackScope(int& depth) : _depth(depth) { ++_depth; }
    ~CallbackScope() { --_depth; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    int& _depth;
};
}  // namespace

World::World(WorldConfig config)
    : _config(std::move(config)),
      _random(_config.seed),
      _preferences(_config.paths.preferencesFile),
      _deviceId(_config.deviceId),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    _persistent->_loaded = true;
    _previousCurrent = g_current;
    if (g_current != nullptr) {
        g_current->_nextCurrent = this;
    }
    g_current = this;
}

World::~World() {
    if (!_quitDone) {
        _preferences.Save();
    }
    _tearingDown = true;
    // Tear down without callbacks into half-destroyed objects: forget the lists first.
    _updateList.clear();
    _lateUpdateList.clear();
    _fixedUpdateList.clear();
    _startQueue.clear();
    _routines.clear();
    for (auto& scene : _scenes) {
        while (!scene->_roots.empty()) {
            DestroyNow(*scene->_roots.back());
        }
    }
    for (auto& scene : _retiredScenes) {
        while (!scene->_roots.empty()) {
            DestroyNow(*scene->_roots.back());
        }
    }
    while (!_persistent->_roots.empty()) {
        DestroyNow(*_persistent->_roots.back());
    }
    _routines.clear();
    _scenes.clear();
    _retiredScenes.clear();
    _servers.clear();
    _locals.clear();
    // Unlink from the chain of worlds wherever this one sits, so Current() never dangles.
    if (_nextCurrent != nullptr) {
        _nextCurrent->_previousCurrent = _previousCurrent;
    }
    if (_previousCurrent != nullptr) {
        _previousCurrent->_nextCurrent = _nextCurrent;
    }
    if (g_current == this) {
        g_current = _previousCurrent;
    }
}

World& World::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("No engine world is running");
    }
    return *g_current;
}

World* World::CurrentOrNull() {
    return g_current;
}

const std::string& World::deviceId() {
    if (_deviceId.empty()) {
        _deviceId = LoadOrCreateDeviceId(_config.paths.dataDir);
    }
    return _deviceId;
}

void World::Guard(const char* where, const Component* component, const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        ReportException(where, component);
    }
}

// Called from inside a catch block: logs whatever is in flight, std::exception or not.
void World::ReportException(const char* where, const Component* component) {
    const std::string of = component != nullptr ? " of " + component->name() : std::string();
    try {
        throw;
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("Exception in ") + where + of + ": " + e.what());
    } catch (...) {
        EngineLog::Error(std::string("Unknown exception in ") + where + of);
    }
}

// ---- objects ------------------------------------------------------------------------------

GameObject& World::CreateGameObject(std::string name) {
    if (_activeScene == nullptr) {
        CreateScene("Untitled");
    }
    return CreateGameObject(std::move(name), *_activeScene);
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    if (parent == nullptr) {
        return CreateGameObject(std::move(name));
    }
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    GameObject& p = parent->gameObject();
    ref._parent = &p;
    ref._activeInHierarchy = p._activeInHierarchy;
    p._children.push_back(std::move(object));
    return ref;
}

GameObject& World::CreateGameObject(std::string name, Scene& scene) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    AttachRoot(std::move(object), scene);
    return ref;
}

std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    std::vector<std::unique_ptr<GameObject>>* owner = nullptr;
    if (object._parent != nullptr) {
        owner = &object._parent->_children;
    } else if (object._scene != nullptr) {
        owner = &object._scene->_roots;
    }
    if (owner == nullptr) {
        throw std::logic_error("object " + object.name() + " has no owner");
    }
    auto it = std::find_if(owner->begin(), owner->end(),
                           [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    owner->erase(it);
    object._parent = nullptr;
    object._scene = nullptr;
    return owned;
}

void World::AttachRoot(std::unique_ptr<GameObject> object, Scene& scene) {
    object->_parent = nullptr;
    object->_scene = &scene;
    scene._roots.push_back(std::move(object));
}

void World::Destroy(GameObject& object) {
    if (object._destroyQueued) {
        return;
    }
    object._destroyQueued = true;
    _destroyObjects.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component._destroyQueued) {
        return;
    }
    component._destroyQueued = true;
    _destroyComponents.emplace_back(&component);
}

void World::DestroyImmediate(GameObject& object) {
    DestroyNow(object);
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (root._scene == _persistent.get()) {
        return;
    }
    AttachRoot(Detach(root), *_persistent);
}

bool World::IsPersistent(const GameObject& object) const {
    return object.scene() == _persistent.get();
}

GameObject* World::Find(std::string_view rootPath) const {
    const size_t slash = rootPath.find('/');
    const std::string_view rootName = rootPath.substr(0, slash);
    auto search = [&](const Scene& scene) -> GameObject* {
        for (const auto& root : scene.roots()) {
            if (root->name() != rootName || !root->activeInHierarchy()) {
                continue;
            }
            if (slash == std::string_view::npos) {
                return root.get();
            }
            // Like the root, an object found by path must be active to count.
            Transform* t = root->transform().Find(rootPath.substr(slash + 1));
            return t != nullptr && t->gameObject().activeInHierarchy() ? &t->gameObject() : nullptr;
        }
        return nullptr;
    };
    for (const auto& scene : _scenes) {
        if (GameObject* found = search(*scene)) {
            return found;
        }
    }
    return search(*_persistent);
}

// ---- lifecycle ----------------------------------------------------------------------------

void World::OnComponentAdded(Component& component) {
    if (component._hooks & kHookUpdate) {
        _updateList.push_back(&component);
    }
    if (component._hooks & kHookLateUpdate) {
        _lateUpdateList.push_back(&component);
    }
    if (component._hooks & kHookFixedUpdate) {
        _fixedUpdateList.push_back(&component);
    }
    if (component._gameObject->activeInHierarchy()) {
        CreateComponent(component);
        // OnCreate may have switched the object off; then OnEnable waits for its activation.
        if (component._enabled && component._gameObject->activeInHierarchy()) {
            EnableComponent(component);
        }
    }
}

void World::CreateComponent(Component& component) {
    if (component._created) {
        return;
    }
    component._created = true;
    Guard("OnCreate", &component, [&] { component.OnCreate(); });
}

void World::EnableComponent(Component& component) {
    if (component._enabledState) {
        return;
    }
    component._enabledState = true;
    if (!component._started && !component._startQueued) {
        component._startQueued = true;
        _startQueue.emplace_back(&component);
    }
    Guard("OnEnable", &component, [&] { component.OnEnable(); });
}

void World::DisableComponent(Component& component) {
    if (!component._enabledState) {
        return;
    }
    component._enabledState = false;
    Guard("OnDisable", &component, [&] { component.OnDisable(); });
}

void World::ActivateTree(GameObject& object) {
    object._activeInHierarchy = true;
    // Callbacks may add components or children; walk by index over what is there now.
    std::vector<Ref<Component>> components;
    for (const auto& c : object._components) {
        components.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : components) {
        Component* c = ref.get();
        if (c == nullptr || !object._activeInHierarchy) {
            continue;
        }
        CreateComponent(*c);
        if (c->_enabled && object._activeInHierarchy) {
            EnableComponent(*c);
        }
    }
    std::vector<Ref<GameObject>> children;
    for (const auto& child : object._children) {
        children.emplace_back(child.get());
    }
    for (const Ref<GameObject>& ref : children) {
        GameObject* child = ref.get();
        if (child != nullptr && child->_activeSelf && object._activeInHierarchy &&
            !child->_activeInHierarchy) {
            ActivateTree(*child);
        }
    }
}

void World::DeactivateTree(GameObject& object) {
    object._activeInHierarchy = false;
    std::vector<Ref<Component>> components;
    for (const auto& c : object._components) {
        components.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : components) {
        if (Component* c = ref.get()) {
            StopRoutinesOf(*c);
            DisableComponent(*c);
        }
    }
    std::vector<Ref<GameObject>> children;
    for (const auto& child : object._children) {
        children.emplace_back(child.get());
    }
    for (const Ref<GameObject>& ref : children) {
        GameObject* child = ref.get();
        if (child != nullptr && child->_activeInHierarchy) {
            DeactivateTree(*child);
        }
    }
}

void World::CollectComponents(GameObject& object, std::vector<Ref<Component>>& out) const {
    for (const auto& c : object._components) {
        out.emplace_back(c.get());
    }
    for (const auto& child : object._children) {
        CollectComponents(*child, out);
    }
}

void World::ForgetComponent(Component& component) {
    StopRoutinesOf(component);
    auto erase = [&](std::vector<Component*>& list) {
        std::replace(list.begin(), list.end(), &component, static_cast<Component*>(nullptr));
    };
    erase(_updateList);
    erase(_lateUpdateList);
    erase(_fixedUpdateList);
    _listsNeedCompaction = true;
}

void World::DestroyNow(GameObject& object) {
    Ref<GameObject> self(&object);
    object._destroyQueued = true;
    if (object._activeInHierarchy) {
        DeactivateTree(object);
    }
    std::vector<Ref<Component>> components;
    CollectComponents(object, components);
    for (const Ref<Component>& ref : components) {
        if (Component* c = ref.get(); c != nullptr && c->_created) {
            Guard("OnDestroy", c, [&] { c->OnDestroy(); });
        }
    }
    if (!self) {
        return;  // an OnDestroy callback already took it down
    }
    for (const Ref<Component>& ref : components) {
        if (Component* c = ref.get()) {
            ForgetComponent(*c);
        }
    }
    std::unique_ptr<GameObject> owned = Detach(object);
    owned.reset();
}

void World::DestroyComponentNow(Component& component) {
    GameObject& owner = *component._gameObject;
    if (owner._activeInHierarchy) {
        DisableComponent(component);
    }
    if (component._created) {
        Guard("OnDestroy", &component, [&] { component.OnDestroy(); });
    }
    ForgetComponent(component);
    auto& list = owner._components;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

void World::ProcessDestroys() {
    for (int pass = 0; pass < kMaxDestroyPasses; ++pass) {
        if (_destroyObjects.empty() && _destroyComponents.empty()) {
            break;
        }
        std::vector<Ref<Component>> components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (const Ref<Component>& ref : components) {
            if (Component* c = ref.get()) {
                DestroyComponentNow(*c);
            }
        }
        std::vector<Ref<GameObject>> objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (const Ref<GameObject>& ref : objects) {
            if (GameObject* o = ref.get()) {
                DestroyNow(*o);
            }
        }
    }
    DestroyRetiredScenes();
    if (_listsNeedCompaction) {
        for (auto* list : {&_updateList, &_lateUpdateList, &_fixedUpdateList}) {
            std::erase(*list, nullptr);
        }
        _listsNeedCompaction = false;
    }
}

// ---- scenes -------------------------------------------------------------------------------

Scene& World::CreateScene(const std::string& name) {
    const int index =
        static_cast<int>(std::find(_config.buildScenes.begin(), _config.buildScenes.end(), name) -
                         _config.buildScenes.begin());
    const int buildIndex = index < static_cast<int>(_config.buildScenes.size()) ? index : -1;
    _scenes.push_back(std::make_unique<Scene>(name, buildIndex));
    Scene& scene = *_scenes.back();
    scene._loaded = true;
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
    if (mode == LoadSceneMode::Single) {
        UnloadAllScenes();
    }
    Scene& scene = CreateScene(name);
    try {
        BuildScene(scene);
    } catch (...) {
        UnloadSceneNow(scene);
        throw;
    }
    if (mode == LoadSceneMode::Single) {
        _activeScene = &scene;
    }
    return scene;
}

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
    for (const auto& op : _sceneOperations) {
        if (op->_scene == &scene) {
            op->_scene = nullptr;
        }
    }
    scene._loaded = false;
    for (const auto& root : scene._roots) {
        Destroy(*root);
    }
    _retiredScenes.push_back(std::move(*it));
    _scenes.erase(it);
    if (_activeScene == &scene) {
        _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
    }
}

void World::DestroyRetiredScenes() {
    // Their roots were queued for destruction; this takes whatever was added since and frees
    // the scenes. Bounded like the destroy passes in case OnDestroy keeps loading scenes.
    for (int pass = 0; pass < kMaxDestroyPasses && !_retiredScenes.empty(); ++pass) {
        std::vector<std::unique_ptr<Scene>> scenes = std::move(_retiredScenes);
        _retiredScenes.clear();
        for (auto& scene : scenes) {
            while (!scene->_roots.empty()) {
                DestroyNow(*scene->_roots.back());
            }
        }
    }
}

void World::UnloadSceneNow(Scene& scene) {
    for (const auto& op : _sceneOperations) {
        if (op->_scene == &scene) {
            op->_scene = nullptr;
        }
    }
    while (!scene._roots.empty()) {
        DestroyNow(*scene._roots.back());
    }
    auto it = std::find_if(_scenes.begin(), _scenes.end(),
                           [&](const auto& p) { return p.get() == &scene; });
    if (it == _scenes.end()) {
        return;
    }
    std::unique_ptr<Scene> owned = std::move(*it);
    _scenes.erase(it);
    if (_activeScene == owned.get()) {
        _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
    }
}

void World::ProcessSceneOperations() {
    // Each operation advances one state per frame, so a loader can watch its progress.
    std::vector<std::shared_ptr<SceneOperation>> pending = _sceneOperations;
    for (const auto& op : pending) {
        if (op->_unload) {
            if (op->_scene != nullptr) {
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

// ---- servers ------------------------------------------------------------------------------

void World::RegisterServer(std::unique_ptr<Server> server, Server* base,
                           const std::vector<std::type_index>& keys) {
    for (const std::type_index& key : keys) {
        if (auto it = _serverIndex.find(key); it != _serverIndex.end() && it->second != base) {
            throw std::logic_error(std::string("A server of type ") + key.name() +
                                   " is already in this world");
        }
    }
    for (const std::type_index& key : keys) {
        _serverIndex[key] = base;
    }
    const ServerStage stage = base->stage();
    auto at = std::upper_bound(_servers.begin(), _servers.end(), stage,
                               [](ServerStage s, const auto& other) { return s < other->stage(); });
    _servers.insert(at, std::move(server));
}

// ---- frame loop ---------------------------------------------------------------------------

void World::Step(float realDelta) {
    const CallbackScope scope(_callbackDepth);
    _time.frameCount++;
    realDelta = std::max(realDelta, 0.0F);
    _time.unscaledDeltaTime = realDelta;
    _time.unscaledTime += realDelta;
    _time.realtimeSinceStartup += realDelta;
    _time.deltaTime = std::min(realDelta, _time.maximumDeltaTime) * _time.timeScale;
    _time.time += _time.deltaTime;

    for (auto& server : _servers) {
        server->OnInput(*this);
    }
    RunFixedSteps();
    RunStarts();
    RunHook(_updateList, &Component::OnUpdate, "OnUpdate");
    RunRoutines();
    for (auto& server : _servers) {
        server->OnUpdate(*this);
    }
    RunHook(_lateUpdateList, &Component::OnLateUpdate, "OnLateUpdate");
    for (auto& server : _servers) {
        server->OnLateUpdate(*this);
    }
    ProcessDestroys();
    ProcessSceneOperations();
    ProcessDestroys();
    for (auto& server : _servers) {
        server->OnRender(*this);
    }
}

void World::RunFixedSteps() {
    const float frameDelta = _time.deltaTime;
    const double frameTime = _time.time;
    const float step = _time.fixedDeltaTime;
    if (step <= 0.0F) {
        return;
    }
    while (_time.fixedTime + step <= frameTime + 1e-7) {
        _time.fixedTime += step;
        _time.inFixedStep = true;
        // Inside a step the clock reads the step's own time and length, so physics code that
        // reads time() sees a steady rate whatever the frame rate.
        _time.deltaTime = step;
        _time.time = _time.fixedTime;
        RunHook(_fixedUpdateList, &Component::OnFixedUpdate, "OnFixedUpdate");
        for (auto& server : _servers) {
            server->OnFixedStep(*this);
        }
        _time.inFixedStep = false;
        _time.deltaTime = frameDelta;
        _time.time = frameTime;
    }
}

void World::RunStarts() {
    // Starts queued by other starts run in the same pass.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i].get();
        if (c == nullptr || c->_started || c->_destroyQueued) {
            continue;
        }
        if (!c->isActiveAndEnabled()) {
            c->_startQueued = false;  // queued again on the next enable
            continue;
        }
        c->_started = true;
        Guard("OnStart", c, [&] { c->OnStart(); });
    }
    _startQueue.clear();
}

void World::RunHook(std::vector<Component*>& list, void (Component::*hook)(), const char* where) {
    const size_t count = list.size();  // components added during the pass wait for next frame
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (c == nullptr || !c->_started || !c->_enabledState) {
            continue;
        }
        try {
            (c->*hook)();
        } catch (...) {
            ReportException(where, c);
        }
    }
}

// ---- routines -----------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) {
        return {};
    }
    if (!owner._gameObject->activeInHierarchy()) {
        EngineLog::Warning("Routine not started: " + owner.name() + " is inactive");
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->id = ++_lastRoutineId;
    task->world = this;
    task->owner = &owner;
    task->root = routine.Release();
    task->root.promise().task = task.get();
    task->current = task->root;
    RoutineTask& ref = *task;
    _routines.push_back(std::move(task));
    const RoutineHandle handle{ref.id};
    ResumeTask(ref);
    return handle;
}

void World::ResumeTask(RoutineTask& task) {
    task.running = true;
    task.wait = WaitState{};
    task.current.resume();
    task.running = false;
    if (task.root.done()) {
        if (auto e = task.root.promise().exception) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                EngineLog::Error("Exception in routine of " + task.owner->name() + ": " +
                                 ex.what());
            } catch (...) {
                EngineLog::Error("Unknown exception in routine of " + task.owner->name());
            }
        }
        task.stopped = true;
    }
    if (task.stopped) {
        task.root.destroy();
        task.root = nullptr;
        const uint64_t id = task.id;
        std::erase_if(_routines, [id](const auto& t) { return t->id == id; });
    }
}

bool World::ReadyToResume(const RoutineTask& task) const {
    const WaitState& w = task.wait;
    if (_time.frameCount <= w.afterFrame) {
        return false;
    }
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::ScaledTime:
            return _time.time >= w.until;
        case WaitKind::RealTime:
            return _time.unscaledTime >= w.until;
        case WaitKind::Condition:
            return !w.condition || w.condition();
    }
    return true;
}

void World::RunRoutines() {
    // Routines started during this pass have already run their first part.
    std::vector<uint64_t> ids;
    ids.reserve(_routines.size());
    for (const auto& task : _routines) {
        ids.push_back(task->id);
    }
    for (uint64_t id : ids) {
        auto it = std::find_if(_routines.begin(), _routines.end(),
                               [id](const auto& t) { return t->id == id; });
        if (it == _routines.end()) {
            continue;
        }
        RoutineTask& task = **it;
        bool ready = false;
        // A condition is user code too: marked running, a stop from inside it (of this routine
        // or of its owner) only flags the task instead of freeing it under our feet.
        task.running = true;
        try {
            ready = ReadyToResume(task);
        } catch (...) {
            ReportException("routine condition", task.owner);
            task.stopped = true;
        }
        task.running = false;
        if (task.stopped) {
            task.root.destroy();
            task.root = nullptr;
            std::erase_if(_routines, [id](const auto& t) { return t->id == id; });
        } else if (ready) {
            ResumeTask(task);
        }
    }
}

void World::StopRoutine(RoutineHandle handle) {
    auto it = std::find_if(_routines.begin(), _routines.end(),
                           [&](const auto& t) { return t->id == handle.id; });
    if (it == _routines.end()) {
        return;
    }
    RoutineTask& task = **it;
    task.stopped = true;
    if (!task.running) {
        task.root.destroy();
        task.root = nullptr;
        _routines.erase(it);
    }
}

bool World::IsRunning(RoutineHandle handle) const {
    return std::any_of(_routines.begin(), _routines.end(),
                       [&](const auto& t) { return t->id == handle.id && !t->stopped; });
}

void World::StopRoutinesOf(const Component& owner) {
    std::vector<uint64_t> ids;
    for (const auto& task : _routines) {
        if (task->owner == &owner) {
            ids.push_back(task->id);
        }
    }
    for (uint64_t id : ids) {
        StopRoutine(RoutineHandle{id});
    }
}

size_t World::routineCount() const {
    return _routines.size();
}

// ---- application notifications ------------------------------------------------------------

void World::ForEachComponent(const std::function<void(Component&)>& fn) {
    std::vector<Ref<Component>> all;
    for (const auto& scene : _scenes) {
        for (const auto& root : scene->roots()) {
            CollectComponents(*root, all);
        }
    }
    for (const auto& root : _persistent->roots()) {
        CollectComponents(*root, all);
    }
    for (const Ref<Component>& ref : all) {
        if (Component* c = ref.get(); c != nullptr && c->isActiveAndEnabled()) {
            fn(*c);
        }
    }
}

void World::NotifyPause(bool paused) {
    const CallbackScope scope(_callbackDepth);
    ForEachComponent([&](Component& c) {
        Guard("OnApplicationPause", &c, [&] { c.OnApplicationPause(paused); });
    });
    if (paused) {
        _preferences.Save();
    }
}

void World::NotifyFocus(bool focused) {
    const CallbackScope scope(_callbackDepth);
    ForEachComponent([&](Component& c) {
        Guard("OnApplicationFocus", &c, [&] { c.OnApplicationFocus(focused); });
    });
}

void World::Quit() {
    if (_quitDone) {
        return;
    }
    _quitDone = true;
    _quitRequested = true;
    const CallbackScope scope(_callbackDepth);
    ForEachComponent(
        [&](Component& c) { Guard("OnApplicationQuit", &c, [&] { c.OnApplicationQuit(); }); });
    _preferences.Save();
}

}  // namespace engine
