#pragma once

// The static colliders' exact boxes in a bounding-volume tree of the server's own, for its
// queries and its trigger pass. Bullet's broadphase holds them too, but its tree for objects
// that never move is built one insertion at a time and ends up deep along a level's track;
// this one is rebuilt top-down once the set has grown, before it is next searched.
// Not for use outside engine/physics (it pulls in Bullet's headers).

#include "engine/physics/Bounds.h"
#include "engine/physics/BulletBridge.h"

namespace engine::physics_detail {

class StaticTree {
public:
    StaticTree() {
        _boxStack.reserve(64);
        _rayStack.reserve(128);
    }
    StaticTree(const StaticTree&) = delete;
    StaticTree& operator=(const StaticTree&) = delete;

    void Insert(ColliderRecord& rec) {
        rec.leaf = _tree.insert(VolumeOf(rec.world), &rec);
        _unbalanced = true;
    }
    void Remove(ColliderRecord& rec) {
        if (rec.leaf != nullptr) {
            _tree.remove(rec.leaf);
            rec.leaf = nullptr;
        }
    }
    // The record's shape moved: its box follows (re-linked in place, nothing allocated).
    void Move(ColliderRecord& rec) {
        if (rec.leaf != nullptr) {
            btDbvtVolume volume = VolumeOf(rec.world);
            _tree.update(rec.leaf, volume);
        }
    }
    // Rebuilds the tree after insertions; a set-up cost, nothing happens while it is steady.
    void Balance() {
        if (_unbalanced) {
            _tree.optimizeTopDown(kBottomUpLeaves);
            _unbalanced = false;
        }
    }
    int size() const { return _tree.m_leaves; }

    // fn(ColliderRecord&) for every record whose box meets box.
    template <class Fn>
    void ForEachIn(const Bounds& box, Fn&& fn) {
        Visitor<std::remove_reference_t<Fn>> visitor(fn);
        const btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(box.min()), ToBt(box.max()));
        _tree.collideTVNoStackAlloc(_tree.m_root, volume, _boxStack, visitor);
    }

    // fn(ColliderRecord&) for every record whose box the ray from origin along the unit vector
    // dir meets within reach.
    template <class Fn>
    void ForEachAlong(const Vec3& origin, const Vec3& dir, float reach, Fn&& fn) {
        btVector3 inverse;
        unsigned int signs[3];
        for (int i = 0; i < 3; ++i) {
            inverse[i] = dir[i] == 0.0F ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            signs[i] = inverse[i] < 0 ? 1U : 0U;
        }
        const btVector3 none(0, 0, 0);
        Visitor<std::remove_reference_t<Fn>> visitor(fn);
        _tree.rayTestInternal(_tree.m_root, ToBt(origin), ToBt(origin + dir * reach), inverse,
                              signs, reach, none, none, _rayStack, visitor);
    }

private:
    // Below this many leaves a subtree is built bottom-up, which is quadratic: kept small so
    // that a rebuild stays cheap for a level of hundreds of colliders.
    static constexpr int kBottomUpLeaves = 8;

    template <class Fn>
    class Visitor final : public btDbvt::ICollide {
    public:
        explicit Visitor(Fn& fn) : _fn(fn) {}
        using btDbvt::ICollide::Process;
        void Process(const btDbvtNode* leaf) override {
            _fn(*static_cast<ColliderRecord*>(leaf->data));
        }

    private:
        Fn& _fn;
    };

    static btDbvtVolume VolumeOf(const WorldShape& shape) {
        const Bounds b = BoundsOf(shape);
        return btDbvtVolume::FromMM(ToBt(b.min()), ToBt(b.max()));
    }

    btDbvt _tree;
    bool _unbalanced = false;
    btNodeStack _boxStack;
    btAlignedObjectArray<const btDbvtNode*> _rayStack;
};

}  // namespace engine::physics_detail
