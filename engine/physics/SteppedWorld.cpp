#include "engine/physics/SteppedWorld.h"

namespace engine::physics_detail {

namespace {

bool Undamped(const btRigidBody& body) {
    return body.getLinearDamping() == btScalar(0) && body.getAngularDamping() == btScalar(0);
}

}  // namespace

void SteppedWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) {
            continue;
        }
        // The server never asks for Bullet's additional damping, which is off by default.
        if (!Undamped(*body)) {
            body->applyDamping(timeStep);
        }
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

bool SteppedWorld::AnyBodyWithContinuousCollision() const {
    if (!getDispatchInfo().m_useContinuous) {
        return false;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0)) {
            return true;
        }
    }
    return false;
}

void SteppedWorld::createPredictiveContacts(btScalar timeStep) {
    if (AnyBodyWithContinuousCollision()) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
    }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1));
    }
}

}  // namespace engine::physics_detail
