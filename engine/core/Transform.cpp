/*
 * Computes world poses on demand by walking up the parents, with no cached matrices, and turns
 * world values back into local ones when setting. Parent and children live in the game objects, so
 * reparenting moves a unique_ptr between their lists or a scene's roots. Each change of placement
 * or parent goes through Touch, which raises the version and flags watches in the subtree; the
 * watch counts kept in every ancestor let that walk skip unwatched branches.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = _owner->_parent;
    return p != nullptr ? &p->transform() : nullptr;
}

Mat4 Transform::localMatrix() const {
    // The order makes scale act first, then rotation, then translation: with position 5 and scale
    // 2 on an axis, unturned, local 1 goes to 2 * 1 + 5 = 7.
    Mat4 m = glm::translate(Mat4(1.0F), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = localMatrix();
    for (const Transform* p = parent(); p != nullptr; p = p->parent()) {
        m = p->localMatrix() * m;
    }
    return m;
}

// Needs a non-zero scale on every axis, here and in every ancestor, since a zero makes the matrix
// singular.
Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

namespace {

bool Unturned(const Quat& q) {
    return q.w == 1.0F && q.x == 0.0F && q.y == 0.0F && q.z == 0.0F;
}

bool Unscaled(const Vec3& s) {
    return s.x == 1.0F && s.y == 1.0F && s.z == 1.0F;
}

}  // namespace

// An ancestor that is not turned or scaled (a level's root, a plain holder) only shifts: the
// rotation by an identity quaternion and the product with a unit scale are left out, they
// give the same values up to the sign of a zero.
Vec3 Transform::position() const {
    Vec3 p = _localPosition;
    for (const Transform* t = parent(); t != nullptr; t = t->parent()) {
        if (Unturned(t->_localRotation) && Unscaled(t->_localScale)) {
            p = t->_localPosition + p;
        } else {
            // One level of the parent's matrix applied to a point: scale 2, then a quarter turn
            // about z, then position (5, 0, 0) take (1, 0, 0) to (2, 0, 0), (0, 2, 0) and (5, 2,
            // 0).
            p = t->_localPosition + t->_localRotation * (t->_localScale * p);
        }
    }
    return p;
}

Quat Transform::rotation() const {
    Quat q = _localRotation;
    for (const Transform* t = parent(); t != nullptr; t = t->parent()) {
        if (!Unturned(t->_localRotation)) {
            q = t->_localRotation * q;
        }
    }
    return q;
}

// Multiplies scales axis by axis and ignores rotation, so under a turned parent with uneven scale
// it only approximates the size in the world.
Vec3 Transform::lossyScale() const {
    Vec3 s = _localScale;
    for (const Transform* t = parent(); t != nullptr; t = t->parent()) {
        s *= t->_localScale;
    }
    return s;
}

namespace {

bool PlacesAtIdentity(const Transform& t) {
    const Vec3& p = t.localPosition();
    const Quat& q = t.localRotation();
    const Vec3& s = t.localScale();
    return p.x == 0.0F && p.y == 0.0F && p.z == 0.0F && q.w == 1.0F && q.x == 0.0F && q.y == 0.0F &&
           q.z == 0.0F && s.x == 1.0F && s.y == 1.0F && s.z == 1.0F;
}

// Whether t and each of its ancestors sit exactly at their parent's origin, unturned and
// unscaled: then t's frame is the world's.
bool FrameIsTheWorlds(const Transform& t) {
    for (const Transform* a = &t; a != nullptr; a = a->parent()) {
        if (!PlacesAtIdentity(*a)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = parent();
    if (p == nullptr) {
        _localPosition = world;
    } else if (FrameIsTheWorlds(*p)) {
        // What the inverse of an identity matrix gives, without building and inverting it (a
        // racer under its level's root moves every step); adding zero makes a zero positive.
        _localPosition = world + Vec3(0.0F);
    } else {
        _localPosition = p->InverseTransformPoint(world);
    }
    Touch();
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left; quaternion
    // products do not commute.
    _localRotation = p == nullptr ? world : glm::inverse(p->rotation()) * world;
    Touch();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0F));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0F));
}

Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent()) {
        return;
    }
    // Checked before anything is detached, so the throw leaves the hierarchy as it was; a cycle
    // would make the parent walks endless.
    if (newParent != nullptr && (newParent == this || newParent->IsChildOf(*this))) {
        throw std::invalid_argument("SetParent: " + _owner->name() +
                                    " cannot become a child of its own descendant");
    }
    // Read while the old parent is still linked, because these walk the ancestors; after the move
    // they would give the pose under the new one.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    World& world = _owner->world();
    Scene* scene = _owner->scene();

    std::unique_ptr<GameObject> owned = world.Detach(*_owner);
    if (newParent == nullptr) {
        world.AttachRoot(std::move(owned), scene != nullptr ? *scene : *world.activeScene());
    } else {
        GameObject& p = newParent->gameObject();
        owned->_parent = &p;
        p._children.push_back(std::move(owned));
        // Climbs through parent(), so it must follow the _parent assignment; the whole subtree's
        // watches move along. A root has no ancestors to count in.
        CountWatchesInAncestors(_watchesBelow);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = newParent == nullptr ? Vec3(1.0F) : newParent->lossyScale();
        // A world scale of 6 under a parent scale of 2 gives a local 3; the parent scale must be
        // non-zero on every axis.
        _localScale = worldScale / parentScale;
    }
    Touch();  // a new parent is a new world pose, whatever happens to the local one
    _owner->RefreshActiveInHierarchy();
}

void Transform::AddWatch(TransformWatch& watch) {
    // A watch has a single _next link, so it leaves its old list first; that also keeps a repeated
    // add from linking it twice.
    if (watch._watched != nullptr) {
        watch._watched->RemoveWatch(watch);
    }
    watch._watched = this;
    watch._next = _watches;
    _watches = &watch;
    ++_watchesBelow;
    CountWatchesInAncestors(1);
}

void Transform::RemoveWatch(TransformWatch& watch) {
    if (watch._watched != this) {
        return;
    }
    // Walks the links rather than the nodes, so removing the head needs no special case.
    for (TransformWatch** link = &_watches; *link != nullptr; link = &(*link)->_next) {
        if (*link == &watch) {
            *link = watch._next;
            break;
        }
    }
    watch._watched = nullptr;
    watch._next = nullptr;
    --_watchesBelow;
    CountWatchesInAncestors(-1);
}

void Transform::RaiseWatches() {
    for (TransformWatch* w = _watches; w != nullptr; w = w->_next) {
        if (!w->changed) {
            w->changed = true;
            if (w->_raised != nullptr) {
                w->_raised(w->_owner);
            }
        }
    }
    for (const auto& child : _owner->_children) {
        Transform& t = child->transform();
        if (t._watchesBelow != 0) {
            t.RaiseWatches();
        }
    }
}

void Transform::CountWatchesInAncestors(int64_t delta) {
    if (delta == 0) {
        return;
    }
    for (Transform* t = parent(); t != nullptr; t = t->parent()) {
        t->_watchesBelow += delta;
    }
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) {
        t = p;
    }
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent()) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

int Transform::childCount() const {
    return static_cast<int>(_owner->_children.size());
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw std::out_of_range("Transform child out of bounds");
    }
    return _owner->_children[static_cast<size_t>(index)]->transform();
}

// Follows the first match at each level and never backs up: if two children are called a and just
// the second holds b, "a/b" gives null. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const auto& child : current->_owner->_children) {
            if (child->name() == segment) {
                next = &child->transform();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

namespace {
// A root's siblings are its scene's roots, so an object without a parent needs a scene.
std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object) {
    if (GameObject* p = object.parent()) {
        return const_cast<std::vector<std::unique_ptr<GameObject>>&>(p->children());
    }
    return const_cast<std::vector<std::unique_ptr<GameObject>>&>(object.scene()->roots());
}
}  // namespace

int Transform::GetSiblingIndex() const {
    const auto& siblings = SiblingsOf(*_owner);
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == _owner) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = SiblingsOf(*_owner);
    const int from = GetSiblingIndex();
    // Clamping lets callers pass any index: in a list of 4, 9 becomes 3 and -2 becomes 0.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from < 0 || from == to) {
        return;
    }
    auto begin = siblings.begin();
    if (from < to) {
        // Moving from 0 to 2 turns A B C D into B C A D; those between shift one place left.
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
    } else {
        // Moving from 3 to 1 turns A B C D into A D B C.
        std::rotate(begin + to, begin + from, begin + from + 1);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingsOf(*_owner).size()));
}

}  // namespace engine
