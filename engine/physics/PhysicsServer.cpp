#include "engine/physics/PhysicsServer.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/core/World.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/StaticTree.h"
#include "engine/physics/SteppedWorld.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

using namespace physics_detail;

namespace {

// Lets Bullet pair only what it should resolve itself: solid shapes where at least one side
// is a dynamic body, on layers that collide. Trigger overlaps are worked out by the server.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsServer& server) : _server(server) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ProxyOwner* a = OwnerOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const ProxyOwner* b = OwnerOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (a == nullptr || b == nullptr || !Solid(*a) || !Solid(*b)) {
            return false;
        }
        if (!Dynamic(*a) && !Dynamic(*b)) {
            return false;
        }
        return _server.LayersCollide(LayerOf(*a), LayerOf(*b));
    }

private:
    static bool Solid(const ProxyOwner& o) {
        if (o.isBody) {
            return !static_cast<const BodyRecord&>(o).solids.empty();
        }
        return !static_cast<const ColliderRecord&>(o).trigger;
    }
    static bool Dynamic(const ProxyOwner& o) {
        return o.isBody && !static_cast<const BodyRecord&>(o).kinematic;
    }
    static int LayerOf(const ProxyOwner& o) {
        if (o.isBody) {
            return static_cast<const BodyRecord&>(o).rigidbody->gameObject().layer();
        }
        return static_cast<const ColliderRecord&>(o).collider->gameObject().layer();
    }

    const PhysicsServer& _server;
};

bool HitsTriggers(QueryTriggerInteraction q, bool global) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && global);
}

uint32_t KindsFor(bool withTriggers) {
    return withTriggers ? StaticTree::kSolids | StaticTree::kTriggers : StaticTree::kSolids;
}

bool Accepts(const ColliderRecord& rec, LayerMask mask, bool triggers) {
    return (triggers || !rec.trigger) && mask.Contains(rec.collider->gameObject().layer());
}

bool ShapesOverlap(const ColliderRecord& a, const ColliderRecord& b) {
    if (a.world.kind != ShapeKind::Box) {
        return RoundOverlaps(a.world, b.world, b.boxRounding);
    }
    if (b.world.kind != ShapeKind::Box) {
        return RoundOverlaps(b.world, a.world, a.boxRounding);
    }
    // Two boxes, rare for a trigger pair: Bullet's general test on its own shapes.
    btGjkEpaSolver2::sResults results;
    const btVector3 guess = ToBt(b.world.origin - a.world.origin);
    const bool penetrating =
        btGjkEpaSolver2::Penetration(a.shape.get(), TransformOf(a.world), b.shape.get(),
                                     TransformOf(b.world), guess, results, true);
    // GJK found the shapes inside each other even when EPA could not measure how deep.
    return penetrating || results.status == btGjkEpaSolver2::sResults::EPA_Failed;
}

// Whether the ray from origin along the unit vector dir meets the box within reach.
bool RayMeetsBox(const Bounds& box, const Vec3& origin, const Vec3& dir, float reach) {
    float nearest = 0.0F;
    float farthest = reach;
    const Vec3 lo = box.min();
    const Vec3 hi = box.max();
    for (int i = 0; i < 3; ++i) {
        if (dir[i] == 0.0F) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) {
                return false;
            }
            continue;
        }
        const float inv = 1.0F / dir[i];
        float t1 = (lo[i] - origin[i]) * inv;
        float t2 = (hi[i] - origin[i]) * inv;
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        nearest = std::max(nearest, t1);
        farthest = std::min(farthest, t2);
        if (nearest > farthest) {
            return false;
        }
    }
    return true;
}

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        list.erase(it);
    }
}

// Unlinks the record's watch from the collider's transform, before the record goes away.
void StopWatching(ColliderRecord& rec) {
    if (Transform* t = rec.watch.watched()) {
        t->RemoveWatch(rec.watch);
    }
}

// Bullet's pools for contact manifolds and collision algorithms, sized for this game: a race
// has two moving bodies, each touching a few boxes at a time (a manifold and an algorithm or
// two per pair). Bullet's default of 4,096 of each is 4.6 MB to fill at start-up; a scene that
// needs more than these still runs, Bullet then takes the rest from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

void physics_detail::QueueSync(ColliderRecord& rec) {
    if (!rec.queued && rec.syncQueue != nullptr) {
        rec.queued = true;
        rec.syncQueue->push_back(&rec);
    }
}

struct PhysicsServer::Impl {
    explicit Impl(const PhysicsServer& server) : filter(server) {
        world.setForceUpdateAllAabbs(false);  // static boxes are updated when they move
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // A racer leaves its 0.05 margin every step; a box stretched ahead of its motion lets
        // it keep its place in the broadphase tree for a few steps, and the pairs it finds are
        // the same ones, so the race replays as before.
        broadphase.m_prediction = 1.0F;
    }
    ~Impl() {
        // Bullet's world must let go of every object before the records that own them die.
        for (auto& rec : joints) {
            if (rec->constraint) {
                world.removeConstraint(rec->constraint.get());
            }
            rec->joint->_record = nullptr;
        }
        for (auto& rec : colliders) {
            if (rec->object) {
                world.removeCollisionObject(rec->object.get());
            }
            StopWatching(*rec);
            rec->collider->_record = nullptr;
        }
        for (auto& rec : bodies) {
            if (rec->body->getBroadphaseHandle() != nullptr) {
                world.removeRigidBody(rec->body.get());
            }
            rec->rigidbody->_record = nullptr;
        }
    }

    // fn(record) for every collider whose box meets box: the bodies' members first, then the
    // static colliders. Colliders on no layer of layers (as of the last sync), and static ones
    // not of kinds (StaticTree::kSolids, kTriggers), may be left out.
    template <class Fn>
    void ForEachColliderIn(const Bounds& box, uint32_t layers, uint32_t kinds, Fn&& fn) {
        for (const auto& body : bodies) {
            if ((body->memberLayers & layers) != 0 && body->hasBounds &&
                box.Intersects(body->bounds)) {
                ForEachMember(*body, fn);
            }
        }
        statics.Balance();
        statics.ForEachIn(box, layers, kinds, fn);
    }

    // The same for the colliders whose boxes the ray from origin along the unit vector dir
    // meets within reach.
    template <class Fn>
    void ForEachColliderAlong(const Vec3& origin, const Vec3& dir, float reach, uint32_t layers,
                              uint32_t kinds, Fn&& fn) {
        for (const auto& body : bodies) {
            if ((body->memberLayers & layers) != 0 && body->hasBounds &&
                RayMeetsBox(body->bounds, origin, dir, reach)) {
                ForEachMember(*body, fn);
            }
        }
        statics.Balance();
        statics.ForEachAlong(origin, dir, reach, layers, kinds, fn);
    }

    // Whether stop(record) holds for one of the colliders ForEachColliderAlong would visit;
    // the search ends at the first.
    template <class Stop>
    bool AnyColliderAlong(const Vec3& origin, const Vec3& dir, float reach, uint32_t layers,
                          uint32_t kinds, Stop&& stop) {
        for (const auto& body : bodies) {
            if ((body->memberLayers & layers) != 0 && body->hasBounds &&
                RayMeetsBox(body->bounds, origin, dir, reach)) {
                if (std::any_of(body->solids.begin(), body->solids.end(),
                                [&](ColliderRecord* rec) { return stop(*rec); }) ||
                    std::any_of(body->triggers.begin(), body->triggers.end(),
                                [&](ColliderRecord* rec) { return stop(*rec); })) {
                    return true;
                }
            }
        }
        statics.Balance();
        return statics.AnyAlong(origin, dir, reach, layers, kinds, stop);
    }

    template <class Fn>
    static void ForEachMember(const BodyRecord& body, Fn& fn) {
        for (ColliderRecord* rec : body.solids) {
            fn(*rec);
        }
        for (ColliderRecord* rec : body.triggers) {
            fn(*rec);
        }
    }

    // Calls fn(record, distance, normal) for every accepted collider the ray enters no further
    // than limit, which fn may shorten as it goes.
    template <class Fn>
    void ForEachRayEntry(const Vec3& origin, const Vec3& dir, float reach, LayerMask mask,
                         bool withTriggers, const float& limit, Fn&& fn) {
        ForEachColliderAlong(
            origin, dir, reach, mask.value, KindsFor(withTriggers), [&](const ColliderRecord& rec) {
                float distance = 0.0F;
                Vec3 normal(0.0F);
                if (Accepts(rec, mask, withTriggers) &&
                    RayEntersShape(rec.world, origin, dir, limit, distance, normal)) {
                    fn(rec, distance, normal);
                }
            });
    }

    PairFilter filter;
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &configuration};
    StaticTree statics;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    // The records moved or changed since the last sync: the only ones it looks at while no
    // layer has changed. The scratch list is what a sync works through.
    std::vector<ColliderRecord*> syncQueue;
    std::vector<ColliderRecord*> syncing;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    // In the order they joined: the solver works through constraints in the order it got them.
    std::vector<std::unique_ptr<JointRecord>> joints;
    bool jointsPending = false;  // a joint waits for its bodies
    TriggerTracker triggers;
};

namespace {

template <class Record>
void EraseRecord(std::vector<std::unique_ptr<Record>>& list, Record* rec) {
    // Swap with the last: order of records carries no meaning, events are sorted on their own.
    const size_t slot = rec->slot;
    if (slot + 1 != list.size()) {
        list[slot] = std::move(list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

// The registered body a collider moves with: the first Rigidbody up the hierarchy that is in
// the simulation, or joining is about to be.
Rigidbody* NearestBody(const Collider& collider, const Rigidbody* joining) {
    for (GameObject* o = &collider.gameObject(); o != nullptr; o = o->parent()) {
        Rigidbody* rb = o->GetComponent<Rigidbody>();
        if (rb != nullptr && (rb == joining || rb->isActiveAndEnabled())) {
            return rb;
        }
    }
    return nullptr;
}

}  // namespace

namespace {

// What the records need from the server; kept here so the header stays free of Bullet.
struct Ops {
    btDiscreteDynamicsWorld& world;
    const Vec3& gravity;
    StaticTree& statics;

    static void RefreshBounds(BodyRecord& b) {
        b.hasBounds = false;
        b.memberLayers = 0;
        auto merge = [&](const ColliderRecord* rec) {
            b.memberLayers |= 1U << (rec->collider->gameObject().layer() & 31);
            const Bounds& box = rec->bounds;
            if (!b.hasBounds) {
                b.bounds = box;
                b.hasBounds = true;
                return;
            }
            const Vec3 lo = glm::min(b.bounds.min(), box.min());
            const Vec3 hi = glm::max(b.bounds.max(), box.max());
            b.bounds.center = (lo + hi) * 0.5F;
            b.bounds.extents = (hi - lo) * 0.5F;
        };
        std::for_each(b.solids.begin(), b.solids.end(), merge);
        std::for_each(b.triggers.begin(), b.triggers.end(), merge);
    }

    void RebuildBody(BodyRecord& b) const {
        btRigidBody& rb = *b.body;
        if (rb.getBroadphaseHandle() != nullptr) {
            world.removeRigidBody(&rb);
        }
        std::unique_ptr<btCompoundShape> old = std::move(b.compound);
        if (!b.solids.empty()) {
            // A plain child list: the tree version allocates on every ray test.
            auto compound =
                std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
            for (size_t i = 0; i < b.solids.size(); ++i) {
                compound->addChildShape(b.solids[i]->localToBody, b.solids[i]->shape.get());
                b.solids[i]->childIndex = static_cast<int>(i);
            }
            rb.setCollisionShape(compound.get());
            b.compound = std::move(compound);
        } else {
            rb.setCollisionShape(&b.empty);
        }
        ApplySettings(b);
        world.addRigidBody(&rb);
    }

    void ApplySettings(BodyRecord& b) const {
        const Rigidbody& settings = *b.rigidbody;
        btRigidBody& rb = *b.body;
        b.mass = std::max(settings.mass, 1e-7F);
        b.kinematic = settings.isKinematic;
        b.gravity = settings.useGravity;
        b.constraints = settings.effectiveConstraints();

        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            rb.setMassProps(0, btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            if (b.compound) {
                b.compound->calculateLocalInertia(b.mass, inertia);
            }
            rb.setMassProps(b.mass, inertia);
        }
        rb.setCollisionFlags(flags);
        if (b.gravity) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(ToBt(gravity));
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        const uint32_t c = b.constraints;
        auto free = [c](uint32_t bit) { return (c & bit) != 0 ? btScalar(0) : btScalar(1); };
        rb.setLinearFactor(
            btVector3(free(kFreezePositionX), free(kFreezePositionY), free(kFreezePositionZ)));
        rb.setAngularFactor(
            btVector3(free(kFreezeRotationX), free(kFreezeRotationY), free(kFreezeRotationZ)));
        // A body that cannot turn has no gyroscopic effect to work out (it would come to zero).
        if ((c & kFreezeRotation) == kFreezeRotation) {
            rb.setFlags(rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        } else {
            rb.setFlags(rb.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        }
        rb.setDamping(0, 0);  // drag is applied by the server, the way games expect it
        rb.updateInertiaTensor();
        // Velocity-driven bodies must never doze off under the game's hands.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    }

    bool SettingsChanged(const BodyRecord& b) const {
        const Rigidbody& s = *b.rigidbody;
        return std::max(s.mass, 1e-7F) != b.mass || s.isKinematic != b.kinematic ||
               s.useGravity != b.gravity || s.effectiveConstraints() != b.constraints;
    }

    void AddOwnObject(ColliderRecord& rec) const {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(rec.shape.get());
        object->setWorldTransform(TransformOf(rec.world));
        object->setUserPointer(static_cast<ProxyOwner*>(&rec));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Bullet leaves inactive objects' boxes alone; the server moves these itself.
        object->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
        rec.object = std::move(object);
    }

    // Takes the collider out of Bullet and out of its body's lists.
    void Detach(ColliderRecord& rec) const {
        statics.Remove(rec);
        if (rec.object) {
            world.removeCollisionObject(rec.object.get());
            rec.object.reset();
        }
        if (BodyRecord* b = rec.body) {
            rec.body = nullptr;
            const bool wasSolid =
                std::find(b->solids.begin(), b->solids.end(), &rec) != b->solids.end();
            EraseOne(b->solids, &rec);
            EraseOne(b->triggers, &rec);
            if (wasSolid) {
                RebuildBody(*b);
            }
            RefreshBounds(*b);
        }
        rec.childIndex = -1;
    }

    // Reads the collider's fields and pose and puts it into Bullet, on body or static.
    void Attach(ColliderRecord& rec, BodyRecord* body, bool rebuild = true) const {
        Collider& c = *rec.collider;
        rec.desc = c.shapeDesc();
        rec.trigger = c.isTrigger();
        rec.body = body;
        rec.watch.changed = false;
        if (body == nullptr) {
            rec.pose = PoseOf(c.transform());
            rec.world = MakeWorldShape(rec.desc, rec.pose);
            rec.bounds = BoundsOf(rec.world);
            BuildShape(rec);
            if (!rec.trigger) {
                AddOwnObject(rec);
            }
            statics.Insert(rec);
            return;
        }
        rec.pose = PoseRelativeTo(c.transform(), body->rigidbody->transform());
        const WorldShape inBody = MakeWorldShape(rec.desc, rec.pose);
        rec.localToBody = TransformOf(inBody);
        rec.world = inBody;
        rec.placedBasisKnown = false;
        PlaceMember(rec, body->body->getWorldTransform());
        BuildShape(rec);
        if (rec.trigger) {
            body->triggers.push_back(&rec);
        } else {
            body->solids.push_back(&rec);
            if (rebuild) {
                RebuildBody(*body);
            }
        }
        RefreshBounds(*body);
    }

    // Puts the body's colliders where the body is now.
    void PlaceMembers(BodyRecord& b) const {
        const btTransform& t = b.body->getWorldTransform();
        for (ColliderRecord* rec : b.solids) {
            PlaceMember(*rec, t);
        }
        for (ColliderRecord* rec : b.triggers) {
            PlaceMember(*rec, t);
        }
        RefreshBounds(b);
    }

    // Puts a body's member where the body's pose takes it. While the member's turn in the
    // world stays the same (a racer cannot turn), so do its rotation and the size of its box,
    // which are then kept rather than worked out again: only the origin moves.
    static void PlaceMember(ColliderRecord& rec, const btTransform& body) {
        const btTransform placed = body * rec.localToBody;
        if (rec.placedBasisKnown && placed.getBasis() == rec.placedBasis) {
            rec.world.origin = ToVec(placed.getOrigin());
            rec.bounds.center = rec.world.origin;
            return;
        }
        PlaceWorldShape(rec.world, placed);
        rec.bounds = BoundsOf(rec.world);
        rec.placedBasis = placed.getBasis();
        rec.placedBasisKnown = true;
    }

    void Teleport(BodyRecord& b, const Vec3& position, const Quat& rotation) const {
        const btTransform t = ToBt(position, rotation);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        world.updateSingleAabb(b.body.get());
    }

    void SyncBody(BodyRecord& b, float dt, bool stepping) const {
        if (SettingsChanged(b)) {
            RebuildBody(b);
        }
        Transform& t = b.rigidbody->transform();
        const Vec3 tp = t.position();
        const Quat tq = t.rotation();
        const bool moved = tp != b.lastPosition || tq != b.lastRotation;
        const bool pending = stepping && (b.hasMovePosition || b.hasMoveRotation);
        const Vec3 p = pending && b.hasMovePosition ? b.movePosition : tp;
        const Quat q = pending && b.hasMoveRotation ? b.moveRotation : tq;
        if (stepping) {
            b.hasMovePosition = false;
            b.hasMoveRotation = false;
        }
        if (b.kinematic) {
            // Only the target: Bullet derives the sweep's velocity from the last pose.
            b.movedPosition = stepping && tp != p;
            b.movedRotation = stepping && tq != q;
            b.body->setWorldTransform(ToBt(p, q));
            world.updateSingleAabb(b.body.get());
        } else if (moved || pending) {
            Teleport(b, p, q);
        }
        b.lastPosition = tp;
        b.lastRotation = tq;
        if (b.kinematic || dt <= 0.0F) {
            return;
        }
        btRigidBody& rb = *b.body;
        const btScalar keep = std::max(0.0F, 1.0F - b.rigidbody->drag * dt);
        const btScalar keepTurn = std::max(0.0F, 1.0F - b.rigidbody->angularDrag * dt);
        rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor() * keep);
        rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor() * keepTurn);
    }

    // Whether the record stands as the collider is now: nothing on its way to the root moved,
    // its fields and its layer are the same. What every step asks of every collider, and the
    // answer for nearly all of them: kept small enough to go inline.
    // layersSteady: no object of the world has changed layers since the last full check.
    static bool InSync(const ColliderRecord& rec, bool layersSteady) {
        const Collider& c = *rec.collider;
        return !rec.watch.changed && c.isTrigger() == rec.trigger &&
               (layersSteady || StaticTree::FiledRight(rec)) && c.HasShape(rec.desc);
    }

    void SyncCollider(ColliderRecord& rec) const {
        Collider& c = *rec.collider;
        const bool sameShape = c.isTrigger() == rec.trigger && c.HasShape(rec.desc);
        if (!StaticTree::FiledRight(rec)) {
            statics.Remove(rec);
            statics.Insert(rec);
        }
        if (sameShape && !rec.watch.changed) {
            return;
        }
        rec.watch.changed = false;
        const ShapePose pose = rec.body != nullptr
                                   ? PoseRelativeTo(c.transform(), rec.body->rigidbody->transform())
                                   : PoseOf(c.transform());
        if (!sameShape || pose.scale != rec.pose.scale) {
            BodyRecord* body = rec.body;
            Detach(rec);
            Attach(rec, body);
            return;
        }
        if (pose == rec.pose) {
            return;
        }
        rec.pose = pose;
        if (rec.body == nullptr) {
            rec.world = MakeWorldShape(rec.desc, rec.pose);
            rec.bounds = BoundsOf(rec.world);
            if (rec.object) {
                rec.object->setWorldTransform(TransformOf(rec.world));
                world.updateSingleAabb(rec.object.get());
            }
            statics.Move(rec);
            return;
        }
        rec.localToBody = TransformOf(MakeWorldShape(rec.desc, rec.pose));
        if (!rec.trigger && rec.body->compound) {
            rec.body->compound->updateChildTransform(rec.childIndex, rec.localToBody);
        }
    }

    void WriteBack(BodyRecord& b) const {
        // A kinematic body follows its transform: only MovePosition and MoveRotation write it.
        const bool position = !b.kinematic || b.movedPosition;
        const bool rotation =
            b.kinematic ? b.movedRotation : (b.constraints & kFreezeRotation) != kFreezeRotation;
        b.movedPosition = false;
        b.movedRotation = false;
        const btTransform& t = b.body->getWorldTransform();
        Transform& tr = b.rigidbody->transform();
        if (position) {
            tr.SetPosition(ToVec(t.getOrigin()));
        }
        // A body that cannot turn keeps the transform's rotation exactly as it was.
        if (rotation) {
            tr.SetRotation(ToQuat(t.getRotation()));
        }
        b.lastPosition = tr.position();
        b.lastRotation = tr.rotation();
    }
};

}  // namespace

PhysicsServer::PhysicsServer() : _impl((InstallBulletAllocator(), std::make_unique<Impl>(*this))) {
    _layerCollides.fill(0xFFFFFFFFU);
    _impl->world.setGravity(ToBt(_gravity));
}

PhysicsServer::~PhysicsServer() = default;

void PhysicsServer::SetGravity(const Vec3& gravity) {
    _gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    for (auto& b : _impl->bodies) {
        if (b->gravity) {
            b->body->setGravity(ToBt(gravity));
        }
    }
}

void PhysicsServer::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    layerA &= 31;
    layerB &= 31;
    auto set = [&](int a, int b) {
        if (ignore) {
            _layerCollides[static_cast<size_t>(a)] &= ~(1U << b);
        } else {
            _layerCollides[static_cast<size_t>(a)] |= 1U << b;
        }
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Pairs Bullet already holds were admitted under the old table: put every object in
    // again so that they are judged anew. A set-up step, not one for every frame.
    btDiscreteDynamicsWorld& world = _impl->world;
    for (auto& rec : _impl->colliders) {
        if (btCollisionObject* object = rec->object.get()) {
            const int group = object->getBroadphaseHandle()->m_collisionFilterGroup;
            const int mask = object->getBroadphaseHandle()->m_collisionFilterMask;
            world.removeCollisionObject(object);
            world.addCollisionObject(object, group, mask);
        }
    }
    for (auto& rec : _impl->bodies) {
        world.removeRigidBody(rec->body.get());
        world.addRigidBody(rec->body.get());
    }
}

bool PhysicsServer::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !LayersCollide(layerA, layerB);
}

bool PhysicsServer::LayersCollide(int layerA, int layerB) const {
    return (_layerCollides[static_cast<size_t>(layerA & 31)] >> (layerB & 31) & 1U) != 0;
}

int PhysicsServer::connectedJointCount() const {
    return static_cast<int>(std::count_if(_impl->joints.begin(), _impl->joints.end(),
                                          [](const auto& j) { return j->constraint != nullptr; }));
}

int PhysicsServer::colliderCount() const {
    return static_cast<int>(_impl->colliders.size());
}

int PhysicsServer::bodyCount() const {
    return static_cast<int>(_impl->bodies.size());
}

int PhysicsServer::simulatedObjectCount() const {
    return _impl->world.getNumCollisionObjects();
}

// ---- membership ---------------------------------------------------------------------------

void PhysicsServer::RegisterCollider(Collider& collider) {
    ++_stateVersion;
    if (collider._record != nullptr) {
        return;
    }
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &collider;
    rec->server = this;
    rec->slot = _impl->colliders.size();
    rec->syncQueue = &_impl->syncQueue;
    collider._record = rec.get();
    rec->watch.OnRaise([](void* owner) { QueueSync(*static_cast<ColliderRecord*>(owner)); },
                       rec.get());
    collider.transform().AddWatch(rec->watch);
    ColliderRecord& ref = *rec;
    _impl->colliders.push_back(std::move(rec));
    Rigidbody* rb = NearestBody(collider, nullptr);
    Ops{_impl->world, _gravity, _impl->statics}.Attach(ref, rb != nullptr ? rb->_record : nullptr);
}

void PhysicsServer::UnregisterCollider(Collider& collider, bool notify) {
    ++_stateVersion;
    ColliderRecord* rec = collider._record;
    if (rec == nullptr) {
        return;
    }
    GameObject* bodyObject = rec->body != nullptr ? &rec->body->rigidbody->gameObject() : nullptr;
    Ops{_impl->world, _gravity, _impl->statics}.Detach(*rec);
    collider._record = nullptr;
    StopWatching(*rec);
    if (rec->queued) {
        std::erase(_impl->syncQueue, rec);
    }
    EraseRecord(_impl->colliders, rec);
    // Last: the exit messages may switch other colliders off in turn.
    _impl->triggers.RemoveCollider(collider, bodyObject, notify);
}

void PhysicsServer::RegisterBody(Rigidbody& rigidbody) {
    ++_stateVersion;
    if (rigidbody._record != nullptr) {
        return;
    }
    const Ops ops{_impl->world, _gravity, _impl->statics};
    auto rec = std::make_unique<BodyRecord>();
    rec->rigidbody = &rigidbody;
    rec->server = this;
    rec->slot = _impl->bodies.size();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &rec->empty);
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserPointer(static_cast<ProxyOwner*>(rec.get()));
    Transform& t = rigidbody.transform();
    const btTransform pose = ToBt(t.position(), t.rotation());
    rec->body->setWorldTransform(pose);
    rec->body->setInterpolationWorldTransform(pose);
    rec->lastPosition = t.position();
    rec->lastRotation = t.rotation();
    BodyRecord& body = *rec;
    rigidbody._record = rec.get();
    _impl->bodies.push_back(std::move(rec));

    // Colliders already in the simulation below this object now move with it.
    std::vector<Collider*> found;
    rigidbody.gameObject().GetComponentsInChildren(found);
    for (Collider* c : found) {
        if (c->_record != nullptr && NearestBody(*c, &rigidbody) == &rigidbody) {
            ops.Detach(*c->_record);
            ops.Attach(*c->_record, &body, false);
        }
    }
    ops.RebuildBody(body);
    body.body->setLinearVelocity(ToBt(rigidbody._velocity) * body.body->getLinearFactor());
    body.body->setAngularVelocity(ToBt(rigidbody._angularVelocity) * body.body->getAngularFactor());
}

void PhysicsServer::UnregisterBody(Rigidbody& rigidbody, bool notify) {
    ++_stateVersion;
    BodyRecord* rec = rigidbody._record;
    if (rec == nullptr) {
        return;
    }
    const Ops ops{_impl->world, _gravity, _impl->statics};
    rigidbody._velocity = ToVec(rec->body->getLinearVelocity());
    rigidbody._angularVelocity = ToVec(rec->body->getAngularVelocity());
    DisconnectJointsOf(*rec);
    std::vector<ColliderRecord*> members = rec->solids;
    members.insert(members.end(), rec->triggers.begin(), rec->triggers.end());
    for (ColliderRecord* m : members) {
        if (m->object) {
            _impl->world.removeCollisionObject(m->object.get());
            m->object.reset();
        }
        m->body = nullptr;
    }
    rec->solids.clear();
    rec->triggers.clear();
    if (rec->body->getBroadphaseHandle() != nullptr) {
        _impl->world.removeRigidBody(rec->body.get());
    }
    rigidbody._record = nullptr;
    EraseRecord(_impl->bodies, rec);

    for (ColliderRecord* m : members) {
        if (notify) {
            // The colliders stay: static now, or with a body further up.
            Rigidbody* next = NearestBody(*m->collider, nullptr);
            ops.Attach(*m, next != nullptr && next != &rigidbody ? next->_record : nullptr);
        } else {
            // Torn down with its body: nothing of the hierarchy may be read any more.
            Collider& c = *m->collider;
            c._record = nullptr;
            StopWatching(*m);
            EraseRecord(_impl->colliders, m);
            _impl->triggers.RemoveCollider(c, nullptr, false);
        }
    }
}

void PhysicsServer::RegisterJoint(Joint& joint) {
    if (joint._record != nullptr) {
        return;
    }
    auto rec = std::make_unique<JointRecord>();
    rec->joint = &joint;
    rec->server = this;
    joint._record = rec.get();
    _impl->joints.push_back(std::move(rec));
    // Made at the next sync, once bodies moved by hand in the meantime are where they were put.
    _impl->jointsPending = true;
}

void PhysicsServer::UnregisterJoint(Joint& joint) {
    JointRecord* rec = joint._record;
    if (rec == nullptr) {
        return;
    }
    if (rec->constraint) {
        _impl->world.removeConstraint(rec->constraint.get());
    }
    joint._record = nullptr;
    std::erase_if(_impl->joints, [rec](const auto& j) { return j.get() == rec; });
}

void PhysicsServer::ConnectJoints() {
    if (!_impl->jointsPending) {
        return;
    }
    _impl->jointsPending = false;
    for (auto& rec : _impl->joints) {
        if (rec->constraint) {
            continue;
        }
        Joint& joint = *rec->joint;
        const Rigidbody* own = joint.gameObject().GetComponent<Rigidbody>();
        const Rigidbody* other = joint.connectedBody.get();
        if (own == nullptr || other == nullptr || own == other || own->_record == nullptr ||
            other->_record == nullptr) {
            _impl->jointsPending = true;
            continue;
        }
        BodyRecord& a = *own->_record;
        BodyRecord& b = *other->_record;
        const btVector3 anchor = ToBt(joint.transform().TransformPoint(joint.anchor));
        const btVector3 pivotA = a.body->getWorldTransform().inverse() * anchor;
        const btVector3 pivotB = b.body->getWorldTransform().inverse() * anchor;
        rec->constraint =
            std::make_unique<btPoint2PointConstraint>(*a.body, *b.body, pivotA, pivotB);
        rec->a = &a;
        rec->b = &b;
        _impl->world.addConstraint(rec->constraint.get(), !joint.enableCollision);
        a.body->activate(true);
        b.body->activate(true);
    }
}

void PhysicsServer::DisconnectJointsOf(const BodyRecord& body) {
    for (auto& rec : _impl->joints) {
        if (rec->constraint && (rec->a == &body || rec->b == &body)) {
            _impl->world.removeConstraint(rec->constraint.get());
            rec->constraint.reset();
            rec->a = nullptr;
            rec->b = nullptr;
            _impl->jointsPending = true;
        }
    }
}

void PhysicsServer::TeleportBody(BodyRecord& body, const Vec3& position, const Quat& rotation) {
    ++_stateVersion;
    const Ops ops{_impl->world, _gravity, _impl->statics};
    ops.Teleport(body, position, rotation);
    Transform& t = body.rigidbody->transform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    body.lastPosition = t.position();
    body.lastRotation = t.rotation();
    body.hasMovePosition = false;
    body.hasMoveRotation = false;
    ops.PlaceMembers(body);
}

// ---- stepping -----------------------------------------------------------------------------

void PhysicsServer::SyncColliders() {
    if (_impl->colliders.empty()) {
        return;
    }
    const uint64_t layerChanges =
        _impl->colliders.front()->collider->gameObject().world().layerChanges();
    const bool layersSteady = _layersChecked && layerChanges == _layerChangesSeen;
    const Ops ops{_impl->world, _gravity, _impl->statics};
    std::vector<ColliderRecord*>& syncing = _impl->syncing;
    syncing.swap(_impl->syncQueue);
    for (ColliderRecord* rec : syncing) {
        rec->queued = false;
    }
    if (layersSteady) {
        // Only what moved or was changed can be out of step.
        for (ColliderRecord* rec : syncing) {
            if (!Ops::InSync(*rec, true)) {
                ops.SyncCollider(*rec);
            }
        }
    } else {
        // A layer changed somewhere: every static collider may have to be filed anew.
        for (auto& c : _impl->colliders) {
            if (!Ops::InSync(*c, false)) {
                ops.SyncCollider(*c);
            }
        }
    }
    syncing.clear();
    _layerChangesSeen = layerChanges;
    _layersChecked = true;
}

void PhysicsServer::OnFixedStep(World& world) {
    Simulate(world.time().fixedDeltaTime);
}

void PhysicsServer::SyncTransforms() {
    ++_stateVersion;
    const Ops ops{_impl->world, _gravity, _impl->statics};
    for (auto& b : _impl->bodies) {
        ops.SyncBody(*b, 0.0F, false);
    }
    ConnectJoints();
    SyncColliders();
    for (auto& b : _impl->bodies) {
        ops.PlaceMembers(*b);
    }
}

void PhysicsServer::Simulate(float dt) {
    if (!(dt > 0.0F)) {
        return;
    }
    ++_stateVersion;
    const Ops ops{_impl->world, _gravity, _impl->statics};
    for (auto& b : _impl->bodies) {
        ops.SyncBody(*b, dt, true);
    }
    ConnectJoints();
    SyncColliders();
    _impl->world.stepSimulation(dt, 0, dt);
    for (auto& b : _impl->bodies) {
        ops.WriteBack(*b);
        ops.PlaceMembers(*b);
    }
    ForgetMembersMovedByTheirBodies();
    DetectTriggers();
    _impl->triggers.Commit();
}

void PhysicsServer::ForgetMembersMovedByTheirBodies() {
    // Only the bodies' write-backs ran since the last sync. A member's pose is taken relative to
    // its body from the local fields below it, so a body moving its members leaves nothing for
    // the next sync to do with them; colliders on no body stay queued.
    std::erase_if(_impl->syncQueue, [](ColliderRecord* rec) {
        if (rec->body == nullptr) {
            return false;
        }
        rec->queued = false;
        rec->watch.changed = false;
        return true;
    });
}

void PhysicsServer::DetectTriggers() {
    TriggerTracker& tracker = _impl->triggers;
    tracker.BeginStep();
    // Every trigger pair has a body on at least one side, so only bodies' colliders look.
    for (auto& bp : _impl->bodies) {
        BodyRecord& body = *bp;
        auto look = [&](ColliderRecord& mine) {
            const Bounds& box = mine.bounds;
            const int myLayer = mine.collider->gameObject().layer();
            auto consider = [&](ColliderRecord& other) {
                if ((!mine.trigger && !other.trigger) || other.body == &body ||
                    !LayersCollide(myLayer, other.collider->gameObject().layer()) ||
                    !box.Intersects(other.bounds) || !ShapesOverlap(mine, other)) {
                    return;
                }
                tracker.Add(*mine.collider, *other.collider);
            };
            // A solid collider only pairs with triggers; a trigger with anything.
            const uint32_t kinds =
                mine.trigger ? StaticTree::kSolids | StaticTree::kTriggers : StaticTree::kTriggers;
            _impl->ForEachColliderIn(box, _layerCollides[static_cast<size_t>(myLayer & 31)], kinds,
                                     consider);
        };
        for (ColliderRecord* rec : body.solids) {
            look(*rec);
        }
        for (ColliderRecord* rec : body.triggers) {
            look(*rec);
        }
    }
}

// ---- queries ------------------------------------------------------------------------------

namespace {

// A ray's unit direction and how far it reaches; false for a ray that can meet nothing (no
// length, no reach, or not a number).
bool UnitRay(const Vec3& direction, float maxDistance, Vec3& dir, float& reach) {
    const float length = glm::length(direction);
    if (!(length > 0.0F) || !(maxDistance > 0.0F) || !std::isfinite(length)) {
        return false;
    }
    dir = direction / length;
    reach = std::min(maxDistance, kMaxRayDistance);
    return true;
}

}  // namespace

bool PhysicsServer::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                            LayerMask mask, RaycastHit& hit,
                            QueryTriggerInteraction triggers) const {
    Vec3 dir(0.0F);
    float reach = 0.0F;
    if (!UnitRay(direction, maxDistance, dir, reach)) {
        return false;
    }
    // Only a strictly nearer entry replaces the one found first, as in Bullet's own ray test.
    const ColliderRecord* best = nullptr;
    float bestDistance = reach;
    Vec3 bestNormal(0.0F);
    _impl->ForEachRayEntry(origin, dir, reach, mask, HitsTriggers(triggers, _queriesHitTriggers),
                           bestDistance,
                           [&](const ColliderRecord& rec, float distance, const Vec3& normal) {
                               if (best == nullptr || distance < bestDistance) {
                                   best = &rec;
                                   bestDistance = distance;
                                   bestNormal = normal;
                               }
                           });
    if (best == nullptr) {
        return false;
    }
    hit.collider = best->collider;
    hit.distance = bestDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(bestNormal);
    return true;
}

bool PhysicsServer::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                            LayerMask mask, QueryTriggerInteraction triggers) const {
    // Any collider the ray enters will do: no nearest one to find, no hit to fill in.
    Vec3 dir(0.0F);
    float reach = 0.0F;
    if (!UnitRay(direction, maxDistance, dir, reach)) {
        return false;
    }
    const bool withTriggers = HitsTriggers(triggers, _queriesHitTriggers);
    return _impl->AnyColliderAlong(
        origin, dir, reach, mask.value, KindsFor(withTriggers), [&](const ColliderRecord& rec) {
            float distance = 0.0F;
            Vec3 normal(0.0F);
            return Accepts(rec, mask, withTriggers) &&
                   RayEntersShape(rec.world, origin, dir, reach, distance, normal);
        });
}

void PhysicsServer::RaycastEach(std::span<const Ray> rays, LayerMask mask, std::span<bool> hits,
                                QueryTriggerInteraction triggers) const {
    const size_t count = std::min(rays.size(), hits.size());
    // The rays as unit directions and reaches; a ray that cannot hit has none.
    constexpr size_t kBatch = 8;
    std::array<Vec3, kBatch> dirs{};
    std::array<float, kBatch> reaches{};
    // What a walk along each ray alone would let through to the exact test.
    std::array<std::optional<StaticTree::RaySlabs>, kBatch> slabs;
    const bool withTriggers = HitsTriggers(triggers, _queriesHitTriggers);
    for (size_t start = 0; start < count; start += kBatch) {
        const size_t n = std::min(kBatch, count - start);
        bool any = false;
        Vec3 lo(0.0F);
        Vec3 hi(0.0F);
        for (size_t i = 0; i < n; ++i) {
            const Ray& ray = rays[start + i];
            hits[start + i] = false;
            reaches[i] = 0.0F;
            if (!UnitRay(ray.direction, ray.maxDistance, dirs[i], reaches[i])) {
                continue;
            }
            slabs[i].emplace(ray.origin, dirs[i], reaches[i]);
            const Vec3 end = ray.origin + dirs[i] * reaches[i];
            const Vec3 a = glm::min(ray.origin, end);
            const Vec3 b = glm::max(ray.origin, end);
            lo = any ? glm::min(lo, a) : a;
            hi = any ? glm::max(hi, b) : b;
            any = true;
        }
        if (!any) {
            continue;
        }
        // Each ray's hit is tested exactly, so a box a little too large only costs a test.
        const Vec3 slack = (hi - lo) * 1e-3F + Vec3(1e-3F);
        const Bounds around{(lo + hi) * 0.5F, (hi - lo) * 0.5F + slack};
        auto test = [&](const ColliderRecord& rec) {
            if (!Accepts(rec, mask, withTriggers)) {
                return;
            }
            for (size_t i = 0; i < n; ++i) {
                bool& hit = hits[start + i];
                if (hit || reaches[i] == 0.0F || !slabs[i]->MeetsLeafOf(rec) ||
                    (rec.body != nullptr &&
                     !RayMeetsBox(rec.body->bounds, rays[start + i].origin, dirs[i], reaches[i]))) {
                    continue;
                }
                float distance = 0.0F;
                Vec3 normal(0.0F);
                hit = RayEntersShape(rec.world, rays[start + i].origin, dirs[i], reaches[i],
                                     distance, normal);
            }
        };
        _impl->ForEachColliderIn(around, mask.value, KindsFor(withTriggers), test);
    }
}

std::vector<RaycastHit> PhysicsServer::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                  float maxDistance, LayerMask mask,
                                                  QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> hits;
    Vec3 dir(0.0F);
    float reach = 0.0F;
    if (!UnitRay(direction, maxDistance, dir, reach)) {
        return hits;
    }
    _impl->ForEachRayEntry(origin, dir, reach, mask, HitsTriggers(triggers, _queriesHitTriggers),
                           reach,
                           [&](const ColliderRecord& rec, float distance, const Vec3& normal) {
                               RaycastHit hit;
                               hit.collider = rec.collider;
                               hit.distance = distance;
                               hit.point = origin + dir * distance;
                               hit.normal = glm::normalize(normal);
                               hits.push_back(hit);
                           });
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

int PhysicsServer::OverlapSphereNonAlloc(const Vec3& center, float radius, Collider** results,
                                         int capacity, LayerMask mask,
                                         QueryTriggerInteraction triggers) const {
    if (results == nullptr || capacity <= 0 || !(radius >= 0.0F)) {
        return 0;
    }
    const bool withTriggers = HitsTriggers(triggers, _queriesHitTriggers);
    const Bounds box{center, Vec3(radius)};
    WorldShape ball;
    ball.kind = ShapeKind::Sphere;
    ball.origin = center;
    ball.radius = radius;
    int count = 0;
    // The same test as the trigger pass: a ball that touches a shape does not overlap it, and
    // boxes have the rounded edges they collide with.
    auto test = [&](const ColliderRecord& rec) {
        if (count >= capacity || !Accepts(rec, mask, withTriggers) || !box.Intersects(rec.bounds)) {
            return;
        }
        if (RoundOverlaps(ball, rec.world, rec.boxRounding)) {
            results[count++] = rec.collider;
        }
    };
    _impl->ForEachColliderIn(box, mask.value, KindsFor(withTriggers), test);
    return count;
}

}  // namespace engine
