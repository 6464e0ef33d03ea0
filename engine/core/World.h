#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneOperation.h"
#include "engine/core/ScratchPool.h"
#include "engine/core/Server.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

struct WorldConfig {
    Paths paths;           // empty: everything in memory, nothing on disk
    std::string deviceId;  // empty: read or create one under paths.dataDir
    uint32_t seed = 0x5EED5EEDU;
    bool headless = true;
    std::vector<std::string> buildScenes;  // scene names in build order
};

// Builds a scene's contents by name (the resource layer fills it from a template). Throws on a
// missing or broken scene.
using SceneBuilder = std::function<void(World& world, Scene& scene)>;

// One running game: its scenes and objects, the frame loop, time, random numbers, routines,
// preferences, layers and servers. The engine layer's root.
//
// A world belongs to the thread that steps it: everything but Post is called from there.
class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frame, notification or callback is running on this thread (Step,
    // NotifyPause, NotifyFocus, Quit, LoadScene, DestroyImmediate, StartRoutine and every
    // guarded callback name their world for their duration, and restore the one before
    // after), so a second world in the process never sees the first one's objects. Outside of
    // those it is the newest live world. Current() throws std::logic_error when there is none.
    static World& Current();
    static World* CurrentOrNull();

    Time& time() { return _time; }
    const Time& time() const { return _time; }
    // This world's layer names: the engine's own until the game names the rest.
    Layers& layers() { return _layers; }
    const Layers& layers() const { return _layers; }
    // How many times an object of this world has moved to another layer: who files objects
    // by layer (the physics) compares it instead of every object's layer at every step.
    uint64_t layerChanges() const { return _layerChanges; }
    Random& random() { return _random; }
    Preferences& preferences() { return _preferences; }
    const Paths& paths() const { return _config.paths; }
    // The seed every generator of this world derives from.
    uint32_t seed() const { return _config.seed; }
    const std::string& deviceId();
    bool headless() const { return _config.headless; }

    // Objects. A new object goes into the active scene unless a parent or scene is given.
    GameObject& CreateGameObject(std::string name);
    GameObject& CreateGameObject(std::string name, Transform* parent);
    GameObject& CreateGameObject(std::string name, Scene& scene);
    // Takes effect at the end of the frame; handles read as none from then on.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // At once, for tools and tear-down; never from inside the object's own callbacks.
    void DestroyImmediate(GameObject& object);
    // Moves the object's root into the scene that survives scene unloading.
    void DontDestroyOnLoad(GameObject& object);
    bool IsPersistent(const GameObject& object) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* Find(std::string_view rootPath) const;

    // Scenes. A Single load made while the frame is running (from a callback or a routine) keeps
    // the old scenes' objects alive until the end of the frame, so the caller can go on.
    void SetSceneBuilder(SceneBuilder builder) { _sceneBuilder = std::move(builder); }
    Scene& LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene& scene);
    Scene& CreateScene(const std::string& name);
    Scene* activeScene() const { return _activeScene; }
    bool SetActiveScene(Scene& scene);
    int sceneCount() const { return static_cast<int>(_scenes.size()); }
    Scene& GetSceneAt(int index) const { return *_scenes.at(static_cast<size_t>(index)); }
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetSceneByBuildIndex(int index) const;
    Scene& persistentScene() { return *_persistent; }

    // The frame loop: one call runs one whole frame of realDelta seconds, in this order:
    // servers' input; fixed steps (each: OnFixedUpdate, the servers' fixed step); OnStart of
    // new components; OnUpdate; posted work (see Post); routines resume; servers' update
    // (tweens); OnLateUpdate; servers' late update; pending destroys; scene operations and
    // the destroys they cause; servers' render.
    void Step(float realDelta);
    int64_t frameCount() const { return _time.frameCount; }

    // Servers, run by stage (equal stages in the order added). A server is found by its own
    // type and by the interface it names (Server::ServerInterface), so a back end stands in
    // for its interface; two servers of one interface in one world raise std::logic_error.
    template <class T>
    T& AddServer(std::unique_ptr<T> server) {
        T& ref = *server;
        Server* base = server.get();
        std::vector<std::type_index> keys{std::type_index(typeid(T)), std::type_index(typeid(ref))};
        if constexpr (requires { typename T::ServerInterface; }) {
            keys.emplace_back(typeid(typename T::ServerInterface));
        }
        RegisterServer(std::move(server), base, keys);
        return ref;
    }
    template <class T>
    T* GetServer() const {
        auto it = _serverIndex.find(std::type_index(typeid(T)));
        return it == _serverIndex.end() ? nullptr : dynamic_cast<T*>(it->second);
    }

    // A value of T kept for this world alone: the state of a static facade or a singleton,
    // which must not leak from one world into the next. Made on first use; destroyed with the
    // world, after its objects.
    // Found by a small index each T draws once, not by hashing its type: facades ask for
    // theirs several times a frame.
    template <class T>
    T& Local() {
        const size_t index = LocalIndex<T>::value;
        if (index >= _locals.size()) {
            _locals.resize(index + 1);
        }
        auto& slot = _locals[index];
        if (!slot) {
            slot = std::make_shared<T>();
            _localOrder.push_back(index);
        }
        return *static_cast<T*>(slot.get());
    }

    // Application notifications; Quit also saves the preferences.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void Quit();
    void RequestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }
    // True while the world destroys everything it holds; callbacks should not start new work.
    bool tearingDown() const { return _tearingDown; }

    // Routines (Component::StartRoutine is the usual way in).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void StopRoutinesOf(Component& owner);
    size_t routineCount() const;

    // Runs a callback guarded the way every engine callback is: an escaping exception is
    // logged with where it came from, and the caller goes on.
    // A template, not a std::function: it runs for every component that is created, enabled,
    // started, disabled or destroyed.
    template <class Fn>
    void Guard(const char* where, const Component* component, Fn&& fn) {
        const RunningScope running(*this);
        try {
            fn();
        } catch (...) {
            ReportCallbackException(where, component);
        }
    }

    // Hands work to the thread that steps this world; callable from any thread, as long as
    // the world outlives the call. Work runs once, in post order, in the next frame's posted
    // work stage (after OnUpdate, before routines resume, so a routine waiting for its result
    // goes on in the same frame), guarded like a callback. Work posted by posted work runs a
    // frame later; work still waiting when the world goes is dropped unrun.
    void Post(std::function<void()> work);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // Names this world as the running one on this thread for the scope's duration.
    class RunningScope {
    public:
        explicit RunningScope(World& world);
        ~RunningScope();
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;

    private:
        World* _previous;
    };

    // Marks the stretch in which object callbacks may be on the stack, where tearing objects
    // down at once would pull them from under their own running code. Names the world as
    // running, too.
    class CallbackScope {
    public:
        explicit CallbackScope(World& world) : _running(world), _world(world) {
            ++_world._callbackDepth;
        }
        ~CallbackScope() { --_world._callbackDepth; }
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;

    private:
        RunningScope _running;
        World& _world;
    };

    void OnComponentAdded(Component& component);
    // Puts the component in the per-frame lists of the hooks it overrides.
    void ListHooks(Component& component);
    // Takes the component out of the per-frame lists of those hooks.
    void UnlistHooks(Component& component, uint8_t hooks);
    // Lists woken components again at their places, between passes.
    void RelistWoken();
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void CreateComponent(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void ForgetComponent(Component& component);
    void CollectComponents(GameObject& object, std::vector<Ref<Component>>& out) const;
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void AttachRoot(std::unique_ptr<GameObject> object, Scene& scene);

    static size_t NextLocalIndex();
    template <class T>
    struct LocalIndex {
        static inline const size_t value = NextLocalIndex();
    };
    void DestroyLocals();

    void RegisterServer(std::unique_ptr<Server> server, Server* base,
                        const std::vector<std::type_index>& keys);
    void RunFixedSteps();
    void RunStarts();
    // One pass of each per-frame hook over its list.
    void RunUpdates();
    void RunLateUpdates();
    void RunFixedUpdates();
    void PrepareHookPass();
    static bool RunsHooks(const Component& c);
    void ProcessDestroys();
    void ProcessSceneOperations();
    void UnloadSceneNow(Scene& scene);
    void DestroyRoots(Scene& scene);
    void ForgetOperationsOf(const Scene& scene);
    void UnloadAllScenes();
    void RetireScene(Scene& scene);
    void DestroyRetiredScenes();
    void BuildScene(Scene& scene);
    void ForEachComponent(const std::function<void(Component&)>& fn);

    template <class T>
    static void CollectOfType(const GameObject& object, bool includeInactive, std::vector<T*>& out,
                              bool firstOnly);
    template <class T>
    void CollectAllOfType(bool includeInactive, std::vector<T*>& out, bool firstOnly) const;
    // Whether a search for type last found none of it, active or not, and no component has been
    // added since: then it still finds none, and a search that runs every frame (the render
    // plan's cameras) walks nothing.
    bool KnownAbsent(const std::type_info& type) const;
    void NoteAbsent(const std::type_info& type) const;

    WorldConfig _config;
    Time _time;
    Clock _clock{_time};
    Layers _layers;
    Random _random;
    Preferences _preferences;
    std::string _deviceId;
    SceneBuilder _sceneBuilder;

    std::vector<std::unique_ptr<Scene>> _scenes;
    // Unloaded while callbacks were running: their objects go at the end of the frame.
    std::vector<std::unique_ptr<Scene>> _retiredScenes;
    std::unique_ptr<Scene> _persistent;
    Scene* _activeScene = nullptr;
    std::vector<std::shared_ptr<SceneOperation>> _sceneOperations;

    std::vector<Component*> _updateList;
    std::vector<Component*> _lateUpdateList;
    std::vector<Component*> _fixedUpdateList;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    // The queues' other halves: a destroy pass works through these while new destroys queue
    // up in the first ones, and both keep their capacity.
    std::vector<Ref<GameObject>> _destroyingObjects;
    std::vector<Ref<Component>> _destroyingComponents;
    ScratchPool<Ref<Component>> _componentScratch;
    ScratchPool<Ref<GameObject>> _objectScratch;
    bool _listsNeedCompaction = false;
    std::vector<Ref<Component>> _wokenHooks;  // woken since the last pass began
    uint64_t _nextListOrder = 0;
    // Components only become findable by being added (scenes start empty, a destroy is
    // final), so this count is all a type's absence has to be checked against.
    uint64_t _componentsAdded = 0;
    uint64_t _layerChanges = 0;
    struct AbsentType {
        const std::type_info* type;
        uint64_t componentsAdded;  // _componentsAdded when none was found
    };
    mutable std::vector<AbsentType> _absentTypes;
    int _callbackDepth = 0;  // > 0 while a frame or a notification runs callbacks

    RoutineScheduler _routines{*this};
    MainThreadQueue _posted;

    std::vector<std::unique_ptr<Server>> _servers;
    std::unordered_map<std::type_index, Server*> _serverIndex;
    std::vector<std::shared_ptr<void>> _locals;  // by LocalIndex<T>, empty where unused
    std::vector<size_t> _localOrder;             // the indices in the order they were made
    bool _quitRequested = false;
    bool _quitDone = false;
    bool _tearingDown = false;
    // Worlds nest (a tool inside a test, ...): a chain so that any of them may go first.
    World* _previousCurrent = nullptr;
    World* _nextCurrent = nullptr;
};

template <class T>
void World::CollectOfType(const GameObject& object, bool includeInactive, std::vector<T*>& out,
                          bool firstOnly) {
    if ((!includeInactive && !object.activeInHierarchy()) || !object.searchable()) {
        return;
    }
    for (const auto& c : object.components()) {
        // As GetComponent does, a component waiting to be destroyed is no longer found.
        if (auto* t = dynamic_cast<T*>(c.get());
            t != nullptr && !c->_destroyQueued && !object.IsDestroying()) {
            out.push_back(t);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const auto& child : object.children()) {
        CollectOfType(*child, includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
void World::CollectAllOfType(bool includeInactive, std::vector<T*>& out, bool firstOnly) const {
    for (const auto& scene : _scenes) {
        for (const auto& root : scene->roots()) {
            CollectOfType(*root, includeInactive, out, firstOnly);
            if (firstOnly && !out.empty()) {
                return;
            }
        }
    }
    for (const auto& root : _persistent->roots()) {
        CollectOfType(*root, includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    if (KnownAbsent(typeid(T))) {
        return out;
    }
    CollectAllOfType(includeInactive, out, false);
    if (out.empty()) {
        if (!includeInactive) {
            CollectAllOfType(true, out, true);
        }
        if (out.empty()) {
            NoteAbsent(typeid(T));
        }
        out.clear();
    }
    return out;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    if (KnownAbsent(typeid(T))) {
        return nullptr;
    }
    std::vector<T*> out;
    CollectAllOfType(includeInactive, out, true);
    if (out.empty()) {
        if (!includeInactive) {
            CollectAllOfType(true, out, true);
        }
        if (out.empty()) {
            NoteAbsent(typeid(T));
        }
        return nullptr;
    }
    return out.front();
}

}  // namespace engine
