// Objects: creating them, finding them, and destroying them at the end of the frame or at once.
#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

namespace {
// OnDestroy may destroy more; this bounds the passes of one frame.
constexpr int kMaxDestroyPasses = 16;
}  // namespace

GameObject& World::CreateGameObject(std::string name) {
    // The active scene is dereferenced right below, so this relies on CreateScene leaving one set.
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
    // Inherited without running callbacks, as the new object has no children yet. Under an
    // inactive parent, components added later wait for ActivateTree to get their OnCreate.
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

// Hands the object, with everything below it, to the caller and leaves it with neither parent nor
// scene. The parent is looked at first, then the scene's roots; the object must be in the list its
// link names.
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
    // Moved out before the erase, which would otherwise delete the object along with its slot.
    std::unique_ptr<GameObject> owned = std::move(*it);
    owner->erase(it);
    // The old ancestors no longer see the watches below this object.
    object.transform().CountWatchesInAncestors(-object.transform()._watchesBelow);
    object._parent = nullptr;
    object._scene = nullptr;
    return owned;
}

void World::AttachRoot(std::unique_ptr<GameObject> object, Scene& scene) {
    object->_parent = nullptr;
    object->_scene = &scene;
    scene._roots.push_back(std::move(object));
}

// Only marks and queues the object; ProcessDestroys does the work. The flag makes a second call do
// nothing, and the queue holds a handle, so an object that goes earlier with its parent is simply
// passed over.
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
    const RunningScope running(*this);
    DestroyNow(object);
}

// Works on the root, so calling it for a child moves the whole tree. A root that is already
// persistent returns early and keeps its place among the roots.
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
    // For "a/b/c" the root name is "a" and the rest "b/c". Without a slash, substr takes the whole
    // path as the root name.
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

bool World::KnownAbsent(const std::type_info& type) const {
    for (const AbsentType& absent : _absentTypes) {
        if (*absent.type == type) {
            // If nothing was found at a count of 40, the answer holds while the count is 40.
            // Adding a component of whatever type makes it 41, and the next search walks the
            // scenes again.
            return absent.componentsAdded == _componentsAdded;
        }
    }
    return false;
}

void World::NoteAbsent(const std::type_info& type) const {
    for (AbsentType& absent : _absentTypes) {
        if (*absent.type == type) {
            absent.componentsAdded = _componentsAdded;
            return;
        }
    }
    // Keeping the address is fine, as type_info objects last for the whole program. Entries are
    // compared by value, since one type may have more than one such object.
    _absentTypes.push_back({&type, _componentsAdded});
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
    UnlistHooks(component, kHookAll);
}

// Blanks the entries instead of erasing them, because a hook pass may be walking the list by
// index: an erase would shift the next component into the current slot and the pass would skip it.
// The gaps are closed by RelistWoken or ProcessDestroys.
void World::UnlistHooks(Component& component, uint8_t hooks) {
    auto unlist = [&](std::vector<Component*>& list) {
        std::replace(list.begin(), list.end(), &component, static_cast<Component*>(nullptr));
    };
    if (hooks & kHookUpdate) {
        unlist(_updateList);
    }
    if (hooks & kHookLateUpdate) {
        unlist(_lateUpdateList);
    }
    if (hooks & kHookFixedUpdate) {
        unlist(_fixedUpdateList);
    }
    _listsNeedCompaction = true;
}

void World::DestroyNow(GameObject& object) {
    Ref<GameObject> self(&object);
    object._destroyQueued = true;
    if (object._activeInHierarchy) {
        DeactivateTree(object);
    }
    auto components = _componentScratch.Borrow();
    // Collected after the deactivation, so components added by an OnDisable are included.
    CollectComponents(object, *components);
    for (const Ref<Component>& ref : *components) {
        // A component that never got OnCreate, because its object was never active, gets no
        // OnDestroy either.
        if (Component* c = ref.get(); c != nullptr && c->_created) {
            Guard("OnDestroy", c, [&] { c->OnDestroy(); });
        }
    }
    if (!self) {
        return;  // an OnDestroy callback already took it down
    }
    // Done after all the callbacks, so routines started by an OnDestroy are stopped too and no
    // hook list keeps a pointer to a deleted component.
    for (const Ref<Component>& ref : *components) {
        if (Component* c = ref.get()) {
            ForgetComponent(*c);
        }
    }
    std::unique_ptr<GameObject> owned = Detach(object);
    owned.reset();
}

void World::DestroyComponentNow(Component& component) {
    GameObject& owner = *component._gameObject;
    // Under an inactive owner there is nothing to do: DeactivateTree has already run OnDisable.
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
        // Held until after the erase, so the component's destructor runs when the owner's list is
        // whole again.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

void World::ProcessDestroys() {
    // Destroys queued by OnDestroy land in the emptied queues and go in the next pass.
    for (int pass = 0; pass < kMaxDestroyPasses; ++pass) {
        if (_destroyObjects.empty() && _destroyComponents.empty()) {
            break;
        }
        // Swapped out before the walk: an OnDestroy that calls Destroy appends to the queue, which
        // could move the elements being iterated. Components go before objects, so one queued
        // along with its object is already gone when the object's turn comes.
        _destroyingComponents.swap(_destroyComponents);
        for (const Ref<Component>& ref : _destroyingComponents) {
            if (Component* c = ref.get()) {
                DestroyComponentNow(*c);
            }
        }
        _destroyingComponents.clear();
        _destroyingObjects.swap(_destroyObjects);
        for (const Ref<GameObject>& ref : _destroyingObjects) {
            if (GameObject* o = ref.get()) {
                DestroyNow(*o);
            }
        }
        _destroyingObjects.clear();
        // Nothing new queued: the queues take back the buffers that have grown.
        if (_destroyComponents.empty()) {
            // Only with an empty queue: otherwise the waiting entries would end up in the working
            // list, where the test at the top of the loop does not look.
            _destroyComponents.swap(_destroyingComponents);
        }
        if (_destroyObjects.empty()) {
            _destroyObjects.swap(_destroyingObjects);
        }
    }
    DestroyRetiredScenes();
    // Last, so that gaps left by any of the destroys above are closed together. No hook pass is
    // running at this point of the frame, so erasing is possible here.
    if (_listsNeedCompaction) {
        for (auto* list : {&_updateList, &_lateUpdateList, &_fixedUpdateList}) {
            std::erase(*list, nullptr);
        }
        _listsNeedCompaction = false;
    }
}

}  // namespace engine
