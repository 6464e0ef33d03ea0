#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Server.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;

namespace physics_detail {
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;
}  // namespace physics_detail

// The physics world of one engine World, over Bullet. Add it before the objects that carry
// colliders and rigid bodies: components join the simulation when they are enabled.
//
// Each fixed step: moved transforms and changed component fields are pushed into the
// simulation, the world advances by exactly one fixed delta, dynamic bodies write their poses
// back to their transforms, and trigger enter and exit are delivered.
//
// Triggers: a pair of colliders, at least one a trigger and at least one moving with a rigid
// body, enters when their shapes start to overlap and exits when they stop. Events go per
// collider pair, so an object with two colliders inside one trigger gets two enters. Each
// side's message goes to every active, enabled component of the collider's object, and of its
// rigid body's object when that is another one, in component order. Within a step the exits
// go first, then the enters, each in a fixed order. A collider that is disabled, deactivated
// or destroyed while it touches a trigger exits at once, so no component is left holding a
// collider it will not hear from again.
//
// Queries see the simulation as of the last sync (the last fixed step, a component joining,
// or SyncTransforms). Rays never hit a collider they start inside.
class PhysicsServer final : public Server {
public:
    PhysicsServer();
    ~PhysicsServer() override;
    PhysicsServer(const PhysicsServer&) = delete;
    PhysicsServer& operator=(const PhysicsServer&) = delete;
    ServerStage stage() const override { return ServerStage::Physics; }

    void OnFixedStep(World& world) override;
    // One step of dt seconds; OnFixedStep calls it with the world's fixed delta.
    void Simulate(float dt);
    // Pushes moved transforms and changed collider and body fields into the simulation now.
    void SyncTransforms();

    Vec3 gravity() const { return _gravity; }
    void SetGravity(const Vec3& gravity);
    // Whether queries with QueryTriggerInteraction::UseGlobal see triggers.
    bool queriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) {
        _queriesHitTriggers = hit;
        ++_stateVersion;
    }

    // Which layers collide (all by default). For a compound body, the rigid body's own layer
    // decides its solid contacts; triggers always go by each collider's layer.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const;

    // The nearest collider on a masked layer along the ray. direction need not be unit length.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                 RaycastHit& hit,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                 LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Whether each ray hits a collider on a masked layer, as the Raycast without a hit answers
    // it: hits[i] for rays[i] (the spans are of one size). For rays that start close together,
    // such as a character's probes of the ground around it: one search of the colliders
    // around them all serves every ray. Allocates nothing.
    void RaycastEach(std::span<const Ray> rays, LayerMask mask, std::span<bool> hits,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(
        const Vec3& origin, const Vec3& direction, float maxDistance,
        LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Writes up to capacity colliders overlapping the ball into results and returns how many it
    // wrote; the rest of the buffer is left as it was. Allocates nothing. Overlapping is what
    // the trigger pass asks: sharing interior points (a collider the ball only touches is not
    // found), with boxes rounded at their edges by their collision margin as Bullet has them.
    int OverlapSphereNonAlloc(
        const Vec3& center, float radius, Collider** results, int capacity,
        LayerMask mask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    // Changes whenever a query may answer differently: each step and sync, a body placed by
    // hand, a collider or body joining or leaving, the default for triggers changing. Queries
    // also read each object's layer as it is now, which World::layerChanges() follows. While
    // both stand still and a query's own arguments are the same, its answer is too.
    uint64_t stateVersion() const { return _stateVersion; }

    int colliderCount() const;
    int bodyCount() const;
    // The objects in Bullet's own world: rigid bodies and static solid colliders.
    int simulatedObjectCount() const;
    // The joints holding two bodies together now.
    int connectedJointCount() const;

private:
    friend class Collider;
    friend class Joint;
    friend class Rigidbody;
    struct Impl;

    void RegisterCollider(Collider& collider);
    // notify: deliver trigger exits (false while the component is being torn down).
    void UnregisterCollider(Collider& collider, bool notify);
    void RegisterBody(Rigidbody& body);
    void UnregisterBody(Rigidbody& body, bool notify);
    void RegisterJoint(Joint& joint);
    void UnregisterJoint(Joint& joint);
    // Makes the constraints of the joints whose bodies are both in the simulation now.
    void ConnectJoints();
    // Takes out the constraints that hold the body, before the body leaves.
    void DisconnectJointsOf(const physics_detail::BodyRecord& body);
    void DetectTriggers();
    // Takes off the sync queue the members that their bodies' write-backs moved.
    void ForgetMembersMovedByTheirBodies();
    // Brings every collider's record up to date with its collider (pose, shape, layer).
    void SyncColliders();
    // Places the body (and the transform) at once, velocity kept.
    void TeleportBody(physics_detail::BodyRecord& body, const Vec3& position, const Quat& rotation);

    std::unique_ptr<Impl> _impl;
    Vec3 _gravity{0.0F, -9.81F, 0.0F};
    bool _queriesHitTriggers = true;
    // The world's layer changes when the records were last checked against their layers.
    uint64_t _layerChangesSeen = 0;
    bool _layersChecked = false;
    uint64_t _stateVersion = 0;
    std::array<uint32_t, Layers::kCount> _layerCollides{};
};

}  // namespace engine
