/*
 * Overrides parts of Bullet's discrete dynamics step to pass over work that would change nothing:
 * damping of zero, predictive contacts when no body uses continuous collision, and walks past
 * static objects. Adding and removing objects maintain a list of rigid bodies, which the box
 * update and the kinematic pass walk instead of every collision object.
 */
#include "engine/physics/SteppedWorld.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// With both at 0 Bullet would scale the velocities by (1 - 0)^timeStep = 1, so skipping the call
// leaves them unchanged.
bool Undamped(const btRigidBody& body) {
    return body.getLinearDamping() == btScalar(0) && body.getAngularDamping() == btScalar(0);
}

}  // namespace

void SteppedWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // Kinematic bodies are in this list too, but they are not integrated from forces.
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
    // Contacts left from a step that did use continuous collision must still be freed.
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1));
    }
}

void SteppedWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    if (btRigidBody* body = btRigidBody::upcast(object)) {
        _bodies.push_back(body);
    } else if (object->isActive()) {
        // An active object that is no rigid body is missing from _bodies, so updateAabbs must take
        // Bullet's full walk.
        _awakeStatics = true;
    }
}

void SteppedWorld::removeRigidBody(btRigidBody* body) {
    // Bullet's removeCollisionObject also comes here for rigid bodies, so no removed body stays
    // listed.
    std::erase(_bodies, body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void SteppedWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs || _awakeStatics) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // Bullet's removals swap the last object into the gap: its order is read afresh each time.
    std::sort(_bodies.begin(), _bodies.end(), [](const btRigidBody* a, const btRigidBody* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    for (btRigidBody* body : _bodies) {
        if (body->isActive()) {
            updateSingleAabb(body);
        }
    }
}

void SteppedWorld::saveKinematicState(btScalar timeStep) {
    // Each body saves only its own state, so the list's order does not matter here.
    for (btRigidBody* body : _bodies) {
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
            body->saveKinematicState(timeStep);
        }
    }
}

}  // namespace engine::physics_detail
