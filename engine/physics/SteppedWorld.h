#pragma once

// Bullet's discrete dynamics world with the passes of a step that do work this game never asks
// for taken out. Each override gives the very same bodies, velocities and contacts as Bullet's
// own pass (same operations in the same order), and hands over to it whenever a body uses what
// the shortcut leaves out. Not for use outside engine/physics (it pulls in Bullet's headers).

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Bullet damps every body by pow(1 - damping, dt) before it predicts its motion; with no
    // damping that factor is exactly one, so only the prediction is left to do.
    void predictUnconstraintMotion(btScalar timeStep) override;
    // Without continuous collision on any body a predictive contact is never made: the pass
    // comes down to resetting each body's hit fraction.
    void createPredictiveContacts(btScalar timeStep) override;

private:
    bool AnyBodyWithContinuousCollision() const;
};

}  // namespace engine::physics_detail
