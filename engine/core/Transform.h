#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/TransformWatch.h"

namespace engine {

class GameObject;

// Placement of one game object: local position, rotation and scale relative to its parent.
// The ordered children are the game object's own; a transform only walks them.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }

    const Vec3& localPosition() const { return _localPosition; }
    const Quat& localRotation() const { return _localRotation; }
    const Vec3& localScale() const { return _localScale; }
    void SetLocalPosition(const Vec3& v) {
        _localPosition = v;
        Touch();
    }
    void SetLocalRotation(const Quat& q) {
        _localRotation = q;
        Touch();
    }
    void SetLocalScale(const Vec3& v) {
        _localScale = v;
        Touch();
    }
    Vec3 localEulerAngles() const { return ToEulerDegrees(_localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

    // Goes up whenever the local placement or the parent is set (even to the same value), so
    // a cache of something derived from the world pose can tell it is still good: the pose is
    // unchanged while this transform and every ancestor keep their versions.
    uint64_t version() const { return _version; }

    // Raises watch.changed whenever this transform's world placement may change, from now
    // until RemoveWatch. A transform holds any number of watches; a watch one transform.
    void AddWatch(TransformWatch& watch);
    void RemoveWatch(TransformWatch& watch);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerDegrees(degrees)); }

    Mat4 localMatrix() const;
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const;
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }
    void Translate(const Vec3& world) { SetPosition(position() + world); }

    Transform* parent() const;
    // Moves this object under parent (none: a root of its current scene), as the last child.
    // With worldPositionStays the world placement is kept; otherwise the local one is.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;

    int childCount() const;
    Transform& GetChild(int index) const;
    // The first direct child called name; a path "a/b/c" walks one level per segment.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class World;

    void Touch() {
        ++_version;
        if (_watchesBelow != 0) {
            RaiseWatches();
        }
    }
    void RaiseWatches();
    // Adds delta to the count of watches below every ancestor (not this transform).
    void CountWatchesInAncestors(int64_t delta);

    GameObject* _owner;
    Vec3 _localPosition{0.0F};
    Quat _localRotation{1.0F, 0.0F, 0.0F, 0.0F};
    Vec3 _localScale{1.0F};
    uint64_t _version = 0;
    TransformWatch* _watches = nullptr;
    // The watches on this transform and its descendants: a move walks down only where some
    // transform is watched, and not at all below an unwatched one.
    int64_t _watchesBelow = 0;
};

}  // namespace engine
