// Application notifications (pause, focus, quit) delivered to every active, enabled component.
#include "engine/core/World.h"

namespace engine {

// Takes handles to all components first, the persistent scene's last, then calls fn on those still
// alive, active and enabled when their turn comes. Callbacks may add or destroy objects without
// upsetting the walk, but a component added meanwhile misses this notification.
void World::ForEachComponent(const std::function<void(Component&)>& fn) {
    auto all = _componentScratch.Borrow();
    for (const auto& scene : _scenes) {
        for (const auto& root : scene->roots()) {
            CollectComponents(*root, *all);
        }
    }
    for (const auto& root : _persistent->roots()) {
        CollectComponents(*root, *all);
    }
    for (const Ref<Component>& ref : *all) {
        if (Component* c = ref.get(); c != nullptr && c->isActiveAndEnabled()) {
            fn(*c);
        }
    }
}

void World::NotifyPause(bool paused) {
    const CallbackScope scope(*this);
    ForEachComponent([&](Component& c) {
        Guard("OnApplicationPause", &c, [&] { c.OnApplicationPause(paused); });
    });
    // Comes after the callbacks, so that preferences they write are saved too.
    if (paused) {
        _preferences.Save();
    }
}

void World::NotifyFocus(bool focused) {
    const CallbackScope scope(*this);
    ForEachComponent([&](Component& c) {
        Guard("OnApplicationFocus", &c, [&] { c.OnApplicationFocus(focused); });
    });
}

void World::Quit() {
    if (_quitDone) {
        return;
    }
    // Set ahead of the callbacks: a Quit called from OnApplicationQuit returns at once.
    _quitDone = true;
    _quitRequested = true;
    const CallbackScope scope(*this);
    ForEachComponent(
        [&](Component& c) { Guard("OnApplicationQuit", &c, [&] { c.OnApplicationQuit(); }); });
    _preferences.Save();
}

}  // namespace engine
