#pragma once

// The static colliders' exact boxes in a bounding-volume tree of the server's own, for its
// queries and its trigger pass. Bullet's broadphase holds them too, but its tree for objects
// that never move is built one insertion at a time and ends up deep along a level's track;
// this one is rebuilt top-down once the set has grown, before it is next searched.
// Not for use outside engine/physics (it pulls in Bullet's headers).

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"

namespace engine::physics_detail {

class StaticTree {
public:
    StaticTree() {
        _boxStack.resize(kBoxStack);
        _rayStack.reserve(128);
        for (Neighbourhood& n : _neighbourhoods) {
            n.fat = btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(0, 0, 0));
            n.leaves.reserve(kNeighbourhoodLeaves);
        }
    }
    StaticTree(const StaticTree&) = delete;
    StaticTree& operator=(const StaticTree&) = delete;

    // Which records a query wants: solid ones, triggers, or both.
    static constexpr uint32_t kSolids = 1;
    static constexpr uint32_t kTriggers = 2;

    // Files the record under the layer its object is on now, with the solid or the triggers.
    void Insert(ColliderRecord& rec) {
        const int tree = TreeOf(rec);
        Layer& l = _layers[static_cast<size_t>(tree)];
        rec.leaf = l.tree.insert(VolumeOf(rec.world), &rec);
        rec.treeLayer = tree;
        l.unbalanced = true;
        _unbalanced = true;
        _occupied |= uint64_t{1} << tree;
        ++_version;
    }
    void Remove(ColliderRecord& rec) {
        if (rec.leaf != nullptr) {
            Layer& l = _layers[static_cast<size_t>(rec.treeLayer)];
            l.tree.remove(rec.leaf);
            rec.leaf = nullptr;
            if (l.tree.m_root == nullptr) {
                _occupied &= ~(uint64_t{1} << rec.treeLayer);
            }
            ++_version;
        }
    }
    // The record's shape moved: its box follows (re-linked in place, nothing allocated).
    void Move(ColliderRecord& rec) {
        if (rec.leaf != nullptr) {
            btDbvtVolume volume = VolumeOf(rec.world);
            _layers[static_cast<size_t>(rec.treeLayer)].tree.update(rec.leaf, volume);
            ++_version;
        }
    }
    // Whether the record is filed under the layer its object is on now; a record whose
    // object changed layers is taken out and inserted again.
    static bool FiledRight(const ColliderRecord& rec) {
        return rec.leaf == nullptr || rec.treeLayer == TreeOf(rec);
    }
    // Rebuilds the trees after insertions; a set-up cost, nothing happens while it is steady.
    void Balance() {
        if (!_unbalanced) {
            return;
        }
        for (Layer& l : _layers) {
            if (l.unbalanced) {
                l.tree.optimizeTopDown(kBottomUpLeaves);
                l.unbalanced = false;
            }
        }
        _unbalanced = false;
        ++_version;  // the leaves are in a new order
    }
    int size() const {
        int n = 0;
        for (const Layer& l : _layers) {
            n += l.tree.m_leaves;
        }
        return n;
    }

    // fn(ColliderRecord&) for every record of kinds on a layer of mask whose box meets box, in
    // the order a walk of the trees finds them.
    //
    // The same places are asked about step after step (each racer's probes and trigger pass),
    // each a little further on: a walk for a box grown by a margin lists the leaves of a
    // neighbourhood once, and while the trees stay as they were, a box inside it needs only
    // those leaves. A tree's box holds the boxes below it, so a walk reaches exactly the
    // leaves whose boxes meet the box asked for, and it reaches them in the trees' one fixed
    // order, whatever the box: the neighbourhood's leaves that meet the box are the walk's.
    template <class Fn>
    void ForEachIn(const Bounds& box, uint32_t mask, uint32_t kinds, Fn&& fn) {
        const btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(box.min()), ToBt(box.max()));
        const Neighbourhood& around = NeighbourhoodOf(volume, Trees(mask, kinds));
        for (const btDbvtNode* leaf : around.leaves) {
            if (Intersect(leaf->volume, volume)) {
                fn(*static_cast<ColliderRecord*>(leaf->data));
            }
        }
    }

    // fn(ColliderRecord&) for every record of kinds on a layer of mask whose box the ray from
    // origin along the unit vector dir meets within reach.
    template <class Fn>
    void ForEachAlong(const Vec3& origin, const Vec3& dir, float reach, uint32_t mask,
                      uint32_t kinds, Fn&& fn) {
        btVector3 inverse;
        unsigned int signs[3];
        for (int i = 0; i < 3; ++i) {
            inverse[i] = dir[i] == 0.0F ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            signs[i] = inverse[i] < 0 ? 1U : 0U;
        }
        const btVector3 none(0, 0, 0);
        const btVector3 from = ToBt(origin);
        const btVector3 to = ToBt(origin + dir * reach);
        Visitor<std::remove_reference_t<Fn>> visitor(fn);
        for (uint64_t bits = Trees(mask, kinds); bits != 0; bits &= bits - 1) {
            btDbvt& tree = _layers[static_cast<size_t>(std::countr_zero(bits))].tree;
            tree.rayTestInternal(tree.m_root, from, to, inverse, signs, reach, none, none,
                                 _rayStack, visitor);
        }
    }

    // A ray as the trees test it against their boxes, by btDbvt::rayTestInternal's rule.
    class RaySlabs {
    public:
        RaySlabs(const Vec3& origin, const Vec3& dir, float reach)
            : _from(ToBt(origin)), _reach(reach) {
            for (int i = 0; i < 3; ++i) {
                _inverse[i] = dir[i] == 0.0F ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
                _signs[i] = _inverse[i] < 0 ? 1U : 0U;
            }
        }
        bool Meets(const btDbvtVolume& volume) const {
            const btVector3 bounds[2] = {volume.Mins(), volume.Maxs()};
            btScalar tmin = 1;
            return btRayAabb2(_from, _inverse, _signs, bounds, tmin, 0, _reach);
        }
        // Whether a walk with this ray reaches the record's leaf (records not in a tree pass).
        bool MeetsLeafOf(const ColliderRecord& rec) const {
            return rec.leaf == nullptr || Meets(rec.leaf->volume);
        }

    private:
        btVector3 _from;
        btVector3 _inverse;
        unsigned int _signs[3] = {0, 0, 0};
        btScalar _reach;
    };

    // Whether stop(ColliderRecord&) holds for a record that ForEachAlong would visit with the
    // same arguments; the walk ends at the first one that does.
    template <class Stop>
    bool AnyAlong(const Vec3& origin, const Vec3& dir, float reach, uint32_t mask, uint32_t kinds,
                  Stop&& stop) {
        const RaySlabs ray(origin, dir, reach);
        for (uint64_t bits = Trees(mask, kinds); bits != 0; bits &= bits - 1) {
            const btDbvt& tree = _layers[static_cast<size_t>(std::countr_zero(bits))].tree;
            if (AnyInTree(tree.m_root, ray, stop)) {
                return true;
            }
        }
        return false;
    }

private:
    // The leaves of the trees in trees whose boxes meet fat, in walk order, as of version.
    struct Neighbourhood {
        btDbvtVolume fat;
        uint64_t trees = 0;  // none: a slot never filled serves no search
        uint64_t version = 0;
        uint64_t lastUse = 0;
        std::vector<const btDbvtNode*> leaves;
    };

    static bool Holds(const btDbvtVolume& outer, const btDbvtVolume& inner) {
        const btVector3& lo = outer.Mins();
        const btVector3& hi = outer.Maxs();
        const btVector3& a = inner.Mins();
        const btVector3& b = inner.Maxs();
        return lo.x() <= a.x() && lo.y() <= a.y() && lo.z() <= a.z() && b.x() <= hi.x() &&
               b.y() <= hi.y() && b.z() <= hi.z();
    }

    const Neighbourhood& NeighbourhoodOf(const btDbvtVolume& volume, uint64_t trees) {
        ++_uses;
        for (Neighbourhood& n : _neighbourhoods) {
            if (n.trees == trees && n.version == _version && Holds(n.fat, volume)) {
                n.lastUse = _uses;
                return n;
            }
        }
        Neighbourhood* oldest = &_neighbourhoods[0];
        for (Neighbourhood& n : _neighbourhoods) {
            if (n.lastUse < oldest->lastUse) {
                oldest = &n;
            }
        }
        Neighbourhood& n = *oldest;
        n.fat = volume;
        n.fat.Expand(btVector3(kNeighbourhoodMargin, kNeighbourhoodMargin, kNeighbourhoodMargin));
        n.trees = trees;
        n.version = _version;
        n.lastUse = _uses;
        n.leaves.clear();
        auto list = [&](const btDbvtNode* leaf) { n.leaves.push_back(leaf); };
        for (uint64_t bits = trees; bits != 0; bits &= bits - 1) {
            const btDbvt& tree = _layers[static_cast<size_t>(std::countr_zero(bits))].tree;
            EachInTree(tree.m_root, n.fat, list);
        }
        return n;
    }

    // The walk of btDbvt::collideTVNoStackAlloc (the same box test and the same order, so the
    // same leaves one after the other), with the leaf's work called directly.
    template <class Fn>
    void EachInTree(const btDbvtNode* root, const btDbvtVolume& volume, Fn& fn) {
        if (root == nullptr) {
            return;
        }
        if (_boxStack.size() < kBoxStack) {
            _boxStack.resize(kBoxStack);
        }
        int depth = 1;
        _boxStack[0] = root;
        do {
            const btDbvtNode* node = _boxStack[--depth];
            if (!Intersect(node->volume, volume)) {
                continue;
            }
            if (node->isleaf()) {
                fn(node);
                continue;
            }
            if (depth + 2 > _boxStack.size()) {
                _boxStack.resize(_boxStack.size() * 2);
            }
            _boxStack[depth++] = node->childs[0];
            _boxStack[depth++] = node->childs[1];
        } while (depth != 0);
    }

    // The walk of btDbvt::rayTestInternal (the same box test, so the same leaves), able to
    // stop early.
    template <class Stop>
    bool AnyInTree(const btDbvtNode* root, const RaySlabs& ray, Stop& stop) {
        if (root == nullptr) {
            return false;
        }
        if (_rayStack.size() < kRayStack) {
            _rayStack.resize(kRayStack);
        }
        int depth = 1;
        _rayStack[0] = root;
        do {
            const btDbvtNode* node = _rayStack[--depth];
            if (!ray.Meets(node->volume)) {
                continue;
            }
            if (node->isleaf()) {
                if (stop(*static_cast<ColliderRecord*>(node->data))) {
                    return true;
                }
                continue;
            }
            if (depth + 2 > _rayStack.size()) {
                _rayStack.resize(_rayStack.size() * 2);
            }
            _rayStack[depth++] = node->childs[0];
            _rayStack[depth++] = node->childs[1];
        } while (depth != 0);
        return false;
    }

    static constexpr int kRayStack = 128;
    // How far a neighbourhood reaches beyond the box it was listed for: a racer crosses it in
    // a few steps, and what it holds stays a handful of leaves.
    static constexpr float kNeighbourhoodMargin = 3.0F;
    static constexpr size_t kNeighbourhoods = 8;
    static constexpr size_t kNeighbourhoodLeaves = 128;  // room enough that a race allocates none
    static constexpr int kBoxStack = 64;

    // Below this many leaves a subtree is built bottom-up, which is quadratic: kept small so
    // that a rebuild stays cheap for a level of hundreds of colliders.
    static constexpr int kBottomUpLeaves = 8;

    // One tree for the solid colliders of each layer and one for its triggers: a query asks
    // only those it wants, so a ray for the ground never walks past the level's trigger zones
    // and pick-ups, and a racer's solid shape looks only at triggers in the trigger pass.
    struct Layer {
        btDbvt tree;
        bool unbalanced = false;
    };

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

    // Solids of layer l in tree l, triggers in tree 32 + l.
    static int TreeOf(const ColliderRecord& rec) {
        return (rec.collider->gameObject().layer() & 31) + (rec.trigger ? 32 : 0);
    }
    uint64_t Trees(uint32_t mask, uint32_t kinds) const {
        const uint64_t solids = (kinds & kSolids) != 0 ? mask : 0;
        const uint64_t triggers = (kinds & kTriggers) != 0 ? uint64_t{mask} << 32 : 0;
        return (solids | triggers) & _occupied;
    }

    std::array<Layer, 64> _layers;
    // Goes up with every change to a tree: neighbourhoods listed before it are stale.
    uint64_t _version = 0;
    uint64_t _uses = 0;
    std::array<Neighbourhood, kNeighbourhoods> _neighbourhoods;
    uint64_t _occupied = 0;    // the trees with a record
    bool _unbalanced = false;  // some layer's tree has had insertions
    btNodeStack _boxStack;
    btAlignedObjectArray<const btDbvtNode*> _rayStack;
};

}  // namespace engine::physics_detail
