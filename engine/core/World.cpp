// The world itself: construction and tear-down, which world is current, guarded callbacks,
// posted work and servers. Objects, lifecycle, scenes, the frame, routines and notifications
// each have a file of their own (World*.cpp).
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include "engine/core/CallbackGuard.h"
#include "engine/platform/EngineLog.h"

namespace engine {

namespace {

// The live worlds, newest last: the engine's one static entry point. Worlds nest (a tool
// inside a test, ...), so they form a chain that any of them may leave first.
std::mutex g_worldsMutex;
World* g_newest = nullptr;
// The world whose frame, notification or callback runs on this thread, if any.
thread_local World* t_running = nullptr;

constexpr size_t kDestroyQueueCapacity = 64;

}  // namespace

void ReportCallbackException(const char* where, const Component* component) {
    const std::string of = component != nullptr ? " of " + component->name() : std::string();
    try {
        throw;
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("Exception in ") + where + of + ": " + e.what());
    } catch (...) {
        EngineLog::Error(std::string("Unknown exception in ") + where + of);
    }
}

World::RunningScope::RunningScope(World& world) : _previous(t_running) {
    t_running = &world;
}

World::RunningScope::~RunningScope() {
    t_running = _previous;
}

World::World(WorldConfig config)
    : _config(std::move(config)),
      _random(_config.seed),
      _preferences(_config.paths.preferencesFile),
      _deviceId(_config.deviceId),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    _persistent->_loaded = true;
    // Room for a busy frame's destroys, so the queues do not grow in the middle of a game.
    for (auto* queue : {&_destroyObjects, &_destroyingObjects}) {
        queue->reserve(kDestroyQueueCapacity);
    }
    for (auto* queue : {&_destroyComponents, &_destroyingComponents}) {
        queue->reserve(kDestroyQueueCapacity);
    }
    const std::lock_guard lock(g_worldsMutex);
    _previousCurrent = g_newest;
    if (g_newest != nullptr) {
        g_newest->_nextCurrent = this;
    }
    g_newest = this;
}

size_t World::NextLocalIndex() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Newest first, the way function statics go; each value leaves its slot before its destructor
// runs, so a destructor that asks for a local (even a new one) finds a sound table.
void World::DestroyLocals() {
    while (!_localOrder.empty()) {
        const size_t index = _localOrder.back();
        _localOrder.pop_back();
        std::shared_ptr<void> value = std::move(_locals[index]);
        value.reset();
    }
    _locals.clear();
}

World::~World() {
    if (!_quitDone) {
        _preferences.Save();
    }
    const RunningScope running(*this);  // OnDestroy of what is torn down sees this world
    _tearingDown = true;
    // Tear down without callbacks into half-destroyed objects: forget the lists first.
    _updateList.clear();
    _lateUpdateList.clear();
    _fixedUpdateList.clear();
    _wokenHooks.clear();
    _startQueue.clear();
    _routines.Clear();
    for (auto& scene : _scenes) {
        DestroyRoots(*scene);
    }
    for (auto& scene : _retiredScenes) {
        DestroyRoots(*scene);
    }
    DestroyRoots(*_persistent);
    _routines.Clear();
    _scenes.clear();
    _retiredScenes.clear();
    _servers.clear();
    DestroyLocals();
    // Unlink from the chain of worlds wherever this one sits, so Current() never dangles.
    const std::lock_guard lock(g_worldsMutex);
    if (_nextCurrent != nullptr) {
        _nextCurrent->_previousCurrent = _previousCurrent;
    }
    if (_previousCurrent != nullptr) {
        _previousCurrent->_nextCurrent = _nextCurrent;
    }
    if (g_newest == this) {
        g_newest = _previousCurrent;
    }
}

World& World::Current() {
    World* world = CurrentOrNull();
    if (world == nullptr) {
        throw std::logic_error("No engine world is running");
    }
    return *world;
}

World* World::CurrentOrNull() {
    if (t_running != nullptr) {
        return t_running;
    }
    const std::lock_guard lock(g_worldsMutex);
    return g_newest;
}

const std::string& World::deviceId() {
    if (_deviceId.empty()) {
        _deviceId = LoadOrCreateDeviceId(_config.paths.dataDir);
    }
    return _deviceId;
}

void World::Post(std::function<void()> work) {
    _posted.Post(std::move(work));
}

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

}  // namespace engine
