// The server's dynamics world steps exactly as Bullet's own: the same scene stepped in both
// ends with the same bits in every pose and velocity, whatever the bodies ask for.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/SteppedWorld.h"

namespace engine::test {
namespace {

using physics_detail::SteppedWorld;

struct Scene {
    bool damped = false;      // some bodies lose speed to Bullet's damping
    bool continuous = false;  // one body sweeps for continuous collision
    bool kinematic = false;   // a kinematic body is driven through the others
    bool rebuilt = false;     // bodies leave and come back, which reorders Bullet's list
    const char* name = "";
};

// One Bullet world, of either kind, with boxes dropped onto a floor and thrown at each other.
template <class World>
class Rig {
public:
    explicit Rig(const Scene& scene)
        : _dispatcher(&_configuration),
          _world(&_dispatcher, &_broadphase, &_solver, &_configuration),
          _floorShape(btVector3(20, 0.5F, 20)),
          _boxShape(btVector3(0.5F, 0.5F, 0.5F)) {
        _world.setGravity(btVector3(0, -9.81F, 0));
        // As the server has them: static objects asleep, boxes updated only for what moves.
        _world.setForceUpdateAllAabbs(false);
        AddBody(0, btVector3(0, -0.5F, 0), &_floorShape);
        for (int i = 0; i < 3; ++i) {
            auto wall = std::make_unique<btCollisionObject>();
            wall->setCollisionShape(&_boxShape);
            wall->getWorldTransform().setOrigin(btVector3(-2.0F + 2.0F * i, 0.5F, 3.0F));
            wall->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            wall->forceActivationState(ISLAND_SLEEPING);
            _world.addCollisionObject(wall.get(), btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
            _walls.push_back(std::move(wall));
        }
        for (int i = 0; i < 6; ++i) {
            btRigidBody& box =
                AddBody(1, btVector3(0.3F * i, 1.0F + 1.1F * i, 0.2F * i), &_boxShape);
            box.setLinearVelocity(btVector3(2.0F - i, 0.5F * i, 1.0F));
            box.setAngularVelocity(btVector3(0.3F * i, -0.2F, 0.1F));
            if (scene.damped && i % 2 == 0) {
                box.setDamping(0.2F + 0.1F * i, 0.5F);
            }
            if (scene.continuous && i == 3) {
                box.setCcdMotionThreshold(0.01F);
                box.setCcdSweptSphereRadius(0.2F);
                box.setLinearVelocity(btVector3(0, -60, 0));
            }
        }
        if (scene.kinematic) {
            btRigidBody& pusher = AddBody(0, btVector3(-4, 0.5F, 0), &_boxShape);
            pusher.setCollisionFlags(pusher.getCollisionFlags() |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
            pusher.setActivationState(DISABLE_DEACTIVATION);
            _pusher = &pusher;
        }
        _rebuilt = scene.rebuilt;
    }
    ~Rig() {
        for (auto& body : _bodies) {
            _world.removeRigidBody(body.get());
        }
        for (auto& wall : _walls) {
            _world.removeCollisionObject(wall.get());
        }
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    void Step(int step) {
        if (_pusher != nullptr) {
            btTransform t = _pusher->getWorldTransform();
            t.setOrigin(btVector3(-4.0F + 0.1F * step, 0.5F, 0));
            _pusher->setWorldTransform(t);
        }
        if (_rebuilt && step % 40 == 20) {
            // Out and back in, two at a time: Bullet fills each gap with its last object.
            for (int i : {2, 4}) {
                _world.removeRigidBody(_bodies[static_cast<size_t>(i)].get());
            }
            for (int i : {4, 2}) {
                _world.addRigidBody(_bodies[static_cast<size_t>(i)].get());
            }
        }
        _world.stepSimulation(1.0F / 50.0F, 0, 1.0F / 50.0F);
    }

    // Every body's pose and motion as raw bits.
    std::vector<float> State() const {
        std::vector<float> out;
        for (const auto& body : _bodies) {
            const btTransform& t = body->getWorldTransform();
            const btTransform& i = body->getInterpolationWorldTransform();
            for (const btVector3& v :
                 {t.getOrigin(), t.getBasis()[0], t.getBasis()[1], t.getBasis()[2], i.getOrigin(),
                  body->getLinearVelocity(), body->getAngularVelocity(),
                  body->getInterpolationLinearVelocity()}) {
                out.insert(out.end(), {v.x(), v.y(), v.z()});
            }
            out.push_back(body->getHitFraction());
        }
        return out;
    }

private:
    btRigidBody& AddBody(float mass, const btVector3& at, btCollisionShape* shape) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        _bodies.push_back(std::make_unique<btRigidBody>(info));
        _world.addRigidBody(_bodies.back().get());
        return *_bodies.back();
    }

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    World _world;
    btBoxShape _floorShape;
    btBoxShape _boxShape;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<std::unique_ptr<btCollisionObject>> _walls;
    btRigidBody* _pusher = nullptr;
    bool _rebuilt = false;
};

class SteppedWorldTest : public testing::TestWithParam<Scene> {};

TEST_P(SteppedWorldTest, StepsToTheSameBitsAsBulletsOwnWorld) {
    Rig<btDiscreteDynamicsWorld> bullet(GetParam());
    Rig<SteppedWorld> ours(GetParam());
    std::vector<float> start = bullet.State();
    for (int step = 0; step < 150; ++step) {
        bullet.Step(step);
        ours.Step(step);
        const std::vector<float> expected = bullet.State();
        const std::vector<float> actual = ours.State();
        ASSERT_EQ(actual.size(), expected.size());
        ASSERT_EQ(std::memcmp(actual.data(), expected.data(), actual.size() * sizeof(float)), 0)
            << "apart after step " << step;
    }
    // The scene did move, so the comparison above was of something.
    EXPECT_NE(bullet.State(), start);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SteppedWorldTest,
                         testing::Values(Scene{false, false, false, false, "Plain"},
                                         Scene{true, false, false, false, "Damped"},
                                         Scene{false, true, false, false, "Continuous"},
                                         Scene{false, false, true, false, "Kinematic"},
                                         Scene{false, false, false, true, "Rebuilt"},
                                         Scene{true, true, true, true, "Everything"}),
                         [](const testing::TestParamInfo<Scene>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace engine::test
