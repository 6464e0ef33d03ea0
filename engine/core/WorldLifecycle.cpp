// The lifecycle of components: OnCreate, OnEnable and OnDisable as objects switch on and off,
// OnStart before a component's first update, and the per-frame hooks.
#include <algorithm>

#include "engine/core/CallbackGuard.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// A prototype's objects sit under an object kept out of searches and never start: their
// components need no place in the per-frame hook lists, which would only step over them.
bool InPrototypeStock(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (!o->searchable()) {
            return true;
        }
    }
    return false;
}

}  // namespace

void World::OnComponentAdded(Component& component) {
    ++_componentsAdded;
    if (component._hooks != 0 && !InPrototypeStock(*component._gameObject)) {
        ListHooks(component);
    }
    if (component._gameObject->activeInHierarchy()) {
        CreateComponent(component);
        // OnCreate may have switched the object off; then OnEnable waits for its activation.
        if (component._enabled && component._gameObject->activeInHierarchy()) {
            EnableComponent(component);
        }
    }
}

void World::ListHooks(Component& component) {
    component._listed = true;
    component._listOrder = _nextListOrder++;  // appended: every list stays in ascending order
    if (component._hooks & kHookUpdate) {
        _updateList.push_back(&component);
    }
    if (component._hooks & kHookLateUpdate) {
        _lateUpdateList.push_back(&component);
    }
    if (component._hooks & kHookFixedUpdate) {
        _fixedUpdateList.push_back(&component);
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
    // Callbacks may add or remove components and children: walk handles to what is there now.
    {
        auto components = _componentScratch.Borrow();
        for (const auto& c : object._components) {
            components->emplace_back(c.get());
        }
        for (const Ref<Component>& ref : *components) {
            Component* c = ref.get();
            if (c == nullptr || !object._activeInHierarchy) {
                continue;
            }
            CreateComponent(*c);
            if (c->_enabled && object._activeInHierarchy) {
                EnableComponent(*c);
            }
        }
    }
    auto children = _objectScratch.Borrow();
    for (const auto& child : object._children) {
        children->emplace_back(child.get());
    }
    for (const Ref<GameObject>& ref : *children) {
        GameObject* child = ref.get();
        if (child != nullptr && child->_activeSelf && object._activeInHierarchy &&
            !child->_activeInHierarchy) {
            ActivateTree(*child);
        }
    }
}

void World::DeactivateTree(GameObject& object) {
    object._activeInHierarchy = false;
    {
        auto components = _componentScratch.Borrow();
        for (const auto& c : object._components) {
            components->emplace_back(c.get());
        }
        for (const Ref<Component>& ref : *components) {
            if (Component* c = ref.get()) {
                StopRoutinesOf(*c);
                DisableComponent(*c);
            }
        }
    }
    auto children = _objectScratch.Borrow();
    for (const auto& child : object._children) {
        children->emplace_back(child.get());
    }
    for (const Ref<GameObject>& ref : *children) {
        GameObject* child = ref.get();
        if (child != nullptr && child->_activeInHierarchy) {
            DeactivateTree(*child);
        }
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

namespace {

// One pass of a per-frame hook over its list. The hook comes in as a call of its own (not a
// pointer to a member): every entry of every list costs a test of the pointer otherwise.
template <class Runs, class Call>
void RunEach(std::vector<Component*>& list, const char* where, Runs runs, Call call) {
    const size_t count = list.size();  // components added during the pass wait for next frame
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (c == nullptr || !runs(*c)) {
            continue;
        }
        try {
            call(*c);
        } catch (...) {
            ReportCallbackException(where, c);
        }
    }
}

}  // namespace

void World::RelistWoken() {
    for (auto* list : {&_updateList, &_lateUpdateList, &_fixedUpdateList}) {
        std::erase(*list, nullptr);  // the order is searched: no gaps
    }
    _listsNeedCompaction = false;
    const auto relist = [](std::vector<Component*>& list, Component* c) {
        const auto at = std::lower_bound(
            list.begin(), list.end(), c->_listOrder,
            [](const Component* listed, uint64_t order) { return listed->_listOrder < order; });
        if (at == list.end() || *at != c) {
            list.insert(at, c);
        }
    };
    for (const Ref<Component>& ref : _wokenHooks) {
        Component* c = ref.get();
        if (c == nullptr) {
            continue;
        }
        if (c->_hooks & kHookUpdate) {
            relist(_updateList, c);
        }
        if (c->_hooks & kHookLateUpdate) {
            relist(_lateUpdateList, c);
        }
        if (c->_hooks & kHookFixedUpdate) {
            relist(_fixedUpdateList, c);
        }
    }
    _wokenHooks.clear();
}

void World::RunUpdates() {
    PrepareHookPass();
    RunEach(_updateList, "OnUpdate", RunsHooks, [](Component& c) { c.OnUpdate(); });
}

void World::RunLateUpdates() {
    PrepareHookPass();
    RunEach(_lateUpdateList, "OnLateUpdate", RunsHooks, [](Component& c) { c.OnLateUpdate(); });
}

void World::RunFixedUpdates() {
    PrepareHookPass();
    RunEach(_fixedUpdateList, "OnFixedUpdate", RunsHooks, [](Component& c) { c.OnFixedUpdate(); });
}

void World::PrepareHookPass() {
    if (!_wokenHooks.empty()) {
        RelistWoken();
    }
}

bool World::RunsHooks(const Component& c) {
    return c._started && c._enabledState;
}

}  // namespace engine
