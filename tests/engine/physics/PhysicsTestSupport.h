/*
 * Shared base for the physics tests: a world with a physics server, helpers that put boxes and
 * balls into it, and a component that logs trigger messages. Tests build objects with Make, Box or
 * Ball, advance time with Steps, and then query the server or read transforms. Each test gets a
 * fresh fixture, so no objects carry over from one to the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::GameObject;
using engine::LayerMask;
using engine::PhysicsServer;
using engine::Quat;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vec3;

// Allocations seen by operator new and by Bullet's allocator since the program started.
int64_t AllocationCount();

// Writes down every trigger message it receives.
class TriggerLog : public engine::Component {
public:
    struct Entry {
        bool enter;
        // Not owned: the collider may be destroyed while the log still holds its address.
        Collider* other;
    };
    std::vector<Entry> entries;

    // Room for 64 messages up front, so logging them allocates nothing during a step.
    TriggerLog() { entries.reserve(64); }
    void OnTriggerEnter(Collider& other) override { entries.push_back({true, &other}); }
    void OnTriggerExit(Collider& other) override { entries.push_back({false, &other}); }
    int enters() const { return Count(true); }
    int exits() const { return Count(false); }
    int Count(bool enter) const {
        int n = 0;
        for (const Entry& e : entries) {
            n += e.enter == enter ? 1 : 0;
        }
        return n;
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    // The world takes ownership of the server, and the fixture keeps just a reference to it.
    PhysicsFixture() : physics(world.AddServer(std::make_unique<PhysicsServer>())) {}

    // Fifty steps make one simulated second.
    static constexpr float kStep = 0.02F;

    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(kStep);
        }
    }

    GameObject& Make(const std::string& name, const Vec3& position, int layer = 0) {
        GameObject& o = world.CreateGameObject(name);
        o.transform().SetPosition(position);
        o.SetLayer(layer);
        return o;
    }
    BoxCollider& Box(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0,
                     bool trigger = false) {
        GameObject& o = Make(name, position, layer);
        o.SetActive(false);  // fields first, then join the simulation, as templates do
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        o.SetActive(true);
        return box;
    }
    // A ball on a rigid body; no gravity unless asked, so tests steer it by velocity.
    Rigidbody& Ball(const std::string& name, const Vec3& position, float radius,
                    bool gravity = false, int layer = 0) {
        GameObject& o = Make(name, position, layer);
        // The body and its sphere join together on activation, with radius and flags already set.
        o.SetActive(false);
        auto& rb = o.AddComponent<Rigidbody>();
        rb.useGravity = gravity;
        rb.freezeRotation = true;
        o.AddComponent<SphereCollider>().SetRadius(radius);
        o.SetActive(true);
        return rb;
    }

    // Must stay declared before the reference below, whose initialiser calls into it.
    engine::World world;
    PhysicsServer& physics;
};

// Compares each axis on its own, so a failure names the axis that is off. A tolerance of 0 demands
// equality.
inline void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace physics_test
