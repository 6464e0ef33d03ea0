#pragma once

// Bullet's discrete dynamics world with the passes of a step that do work this game never asks
// for taken out. Each override gives the very same bodies, velocities and contacts as Bullet's
// own pass (same operations in the same order), and hands over to it whenever a body uses what
// the shortcut leaves out. Not for use outside engine/physics (it pulls in Bullet's headers).
//
// One condition holds for the server's use: a collision object that is not a rigid body is
// static and asleep when it is added, and stays asleep (Bullet wakes no static object). Then only
// rigid bodies can need their boxes updated, and the static objects are passed over at no cost.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    // The boxes of the active rigid bodies, in the order of Bullet's list of objects, as
    // Bullet's own pass updates them.
    void updateAabbs() override;

protected:
    // Bullet damps every body by pow(1 - damping, dt) before it predicts its motion; with no
    // damping that factor is exactly one, so only the prediction is left to do.
    void predictUnconstraintMotion(btScalar timeStep) override;
    // Without continuous collision on any body a predictive contact is never made: the pass
    // comes down to resetting each body's hit fraction.
    void createPredictiveContacts(btScalar timeStep) override;
    // Only rigid bodies have a kinematic state to save.
    void saveKinematicState(btScalar timeStep) override;

private:
    bool AnyBodyWithContinuousCollision() const;

    // Every rigid body in the world, whatever its flags; sorted by its place in Bullet's list
    // when that order matters.
    std::vector<btRigidBody*> _bodies;
    // An object other than a rigid body came in awake: Bullet's own box pass is used.
    bool _awakeStatics = false;
};

}  // namespace engine::physics_detail
