// The particle emitter simulates headless: births, deaths, the pool's cap and what a particle
// looks like over its life.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"

namespace engine::test {
namespace {

// Drives one ParticleEmitter by hand and checks how many particles it holds, where they are and
// how they look. The fixture adds the emitter to an inactive object, each test fills in its
// fields, and Start activates the object so that play begins with those values. Time then moves in
// 1/60 s frames, through the emitter's own Simulate or, for the waiting emitter, through
// World::Step. Expected numbers follow from rate, burst counts, lifetime and the frames run, so a
// new test has to set its fields before it calls Start.
constexpr float kFrame = 1.0F / 60.0F;

class ParticleEmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("test");
        GameObject& object = world.CreateGameObject("Emitter");
        object.SetActive(false);  // configured before it plays
        emitter = &object.AddComponent<ParticleEmitter>();
        // With no stream, a short cycle and no looping, the particles in a test come from what
        // that test asks for.
        emitter->rateOverTime = 0.0F;
        emitter->looping = false;
        emitter->duration = 2.0F;
    }
    void Start() { emitter->gameObject().SetActive(true); }
    void Simulate(float seconds) {
        // The margin of 1e-4 absorbs rounding in the summed t, which could otherwise end just
        // under seconds and run one frame too many. Simulate(0.45F) takes 27 frames and
        // Simulate(0.1F) takes 6.
        for (float t = 0.0F; t < seconds - 1e-4F; t += kFrame) {
            emitter->Simulate(kFrame);
        }
    }
    World world;
    ParticleEmitter* emitter = nullptr;
};

TEST_F(ParticleEmitterTest, BurstsGoOffAtTheirTimeWithTheirCount) {
    emitter->bursts = {{0.0F, 12}, {0.5F, 5}};
    Start();
    EXPECT_EQ(emitter->particleCount(), 12U);  // at once, on playing
    Simulate(0.45F);
    EXPECT_EQ(emitter->particleCount(), 12U);
    // Now 33 frames have run, 0.55 s in all, so the burst at 0.5 s has added its 5 to the first
    // 12.
    Simulate(0.1F);
    EXPECT_EQ(emitter->particleCount(), 17U);
}

TEST_F(ParticleEmitterTest, AStreamBirthsItsRatePerSecondAndStopsWithTheCycle) {
    emitter->rateOverTime = 20.0F;
    // The lifetime outlasts the test, so no death hides a birth and the count equals the births so
    // far.
    emitter->startLifetime = 10.0F;
    Start();
    Simulate(1.0F);
    EXPECT_EQ(emitter->particleCount(), 20U);
    Simulate(1.5F);  // the cycle of 2 s has ended: 40 and no more
    EXPECT_EQ(emitter->particleCount(), 40U);
    EXPECT_FALSE(emitter->isPlaying());
}

TEST_F(ParticleEmitterTest, ParticlesDieAtTheEndOfTheirLifetime) {
    emitter->bursts = {{0.0F, 8}};
    emitter->startLifetime = 0.5F;
    // Cycle and lifetime both end at 0.5 s, so by 0.55 s there is neither a birth to come nor a
    // particle left, and IsAlive has to be false.
    emitter->duration = 0.5F;
    Start();
    Simulate(0.45F);
    EXPECT_EQ(emitter->particleCount(), 8U);
    Simulate(0.1F);
    EXPECT_EQ(emitter->particleCount(), 0U);
    EXPECT_FALSE(emitter->IsAlive());
}

TEST_F(ParticleEmitterTest, ThePoolCapsTheParticlesAndNeverGrows) {
    emitter->maxParticles = 5;
    emitter->bursts = {{0.0F, 20}};
    emitter->startLifetime = 10.0F;
    Start();
    EXPECT_EQ(emitter->particleCount(), 5U);
    // Emit returns how many were born, which is none while the pool is full.
    EXPECT_EQ(emitter->Emit(3), 0);
    // The address of the storage shows whether the pool was reallocated. The second run asks for
    // about 100 more births to put that to the test.
    const Particle* pool = emitter->Particles().data();
    emitter->looping = true;
    emitter->rateOverTime = 100.0F;
    emitter->Play();
    Simulate(1.0F);
    EXPECT_EQ(emitter->particleCount(), 5U);
    EXPECT_EQ(emitter->Particles().data(), pool);
}

TEST_F(ParticleEmitterTest, ColourAndSizeChangeOverLife) {
    emitter->bursts = {{0.0F, 1}};
    emitter->startLifetime = 1.0F;
    emitter->startColor = {1.0F, 0.0F, 0.0F, 1.0F};
    emitter->endColor = {0.0F, 0.0F, 1.0F, 0.0F};
    emitter->startSize = 2.0F;
    emitter->endSize = 4.0F;
    Start();
    // Half of the 1 s lifetime gives the midpoint of each pair: red goes from 1 to 0.5, blue from
    // 0 to 0.5, and size is 2 + (4 - 2) * 0.5 = 3.
    Simulate(0.5F);
    ASSERT_EQ(emitter->particleCount(), 1U);
    const Particle& p = emitter->Particles()[0];
    EXPECT_NEAR(p.color.r, 0.5F, 1e-3F);
    EXPECT_NEAR(p.color.b, 0.5F, 1e-3F);
    EXPECT_NEAR(p.color.a, 0.5F, 1e-3F);
    EXPECT_NEAR(p.size, 3.0F, 1e-3F);
}

TEST_F(ParticleEmitterTest, AParticleFliesAlongTheEmitterUnderGravity) {
    emitter->transform().SetPosition({1.0F, 2.0F, 3.0F});
    emitter->transform().SetEulerAngles({0.0F, 90.0F, 0.0F});  // forward is +x
    emitter->bursts = {{0.0F, 1}};
    emitter->spreadAngle = 0.0F;
    emitter->startSpeed = 4.0F;
    emitter->gravity = {0.0F, -10.0F, 0.0F};
    emitter->startLifetime = 5.0F;
    Start();
    // After 60 frames x is 1 + 4 * 1 = 5 and z has not moved. Stepping misses the exact fall of 5
    // by 10 * 1 * (1/60) / 2, about 0.083, which the tolerance of 0.1 on y allows.
    Simulate(1.0F);
    const Particle& p = emitter->Particles()[0];
    EXPECT_NEAR(p.position.x, 5.0F, 1e-3F);
    EXPECT_NEAR(p.position.z, 3.0F, 1e-3F);
    // Stepped per frame, the fall is within a frame's worth of 1/2 g t^2.
    EXPECT_NEAR(p.position.y, 2.0F - 5.0F, 0.1F);
    EXPECT_NEAR(p.velocity.y, -10.0F, 1e-3F);
}

TEST_F(ParticleEmitterTest, TheSpreadStaysInsideTheConeAndRepeatsWithTheSeed) {
    auto directions = [this](uint32_t seed) {
        ParticleEmitter& fresh = world.CreateGameObject("Fresh").AddComponent<ParticleEmitter>();
        fresh.seed = seed;  // after it was added and played: the new seed still counts
        fresh.spreadAngle = 30.0F;
        fresh.startSpeed = 1.0F;
        fresh.Emit(50);
        std::vector<Vec3> out;
        for (const Particle& p : fresh.Particles()) {
            out.push_back(p.velocity);
        }
        return out;
    };
    const std::vector<Vec3> a = directions(9);
    for (const Vec3& v : a) {
        // No time passes after Emit and the speed is 1, so z is the cosine of the angle to the
        // forward axis, at least 0.866 inside a 30 degree cone.
        EXPECT_GE(v.z, std::cos(glm::radians(30.0F)) - 1e-4F);
    }
    // The vectors are compared exactly, across two separate emitters, so the directions may depend
    // on the seed but not on the object or on earlier draws.
    EXPECT_EQ(a, directions(9));
    EXPECT_NE(a, directions(10));
}

// An effect that waits for its cue (a footfall, a splash) sleeps through the world's frames
// with its pool already taken, and once played its particles still age out after a Stop.
TEST_F(ParticleEmitterTest, AWaitingEmitterHasItsPoolAndItsStoppedParticlesStillPlayOut) {
    // Activating the object in Start now leaves the emitter idle until Play is called.
    emitter->playOnEnable = false;
    emitter->maxParticles = 8;
    emitter->bursts = {{0.0F, 4}};
    emitter->startLifetime = 0.5F;
    Start();
    for (int i = 0; i < 30; ++i) {
        world.Step(kFrame);
    }
    EXPECT_FALSE(emitter->IsAlive());
    const Particle* pool = emitter->Particles().data();
    ASSERT_NE(pool, nullptr) << "the pool waits to be taken at the first Play";
    emitter->Play();
    EXPECT_EQ(emitter->particleCount(), 4U);
    EXPECT_EQ(emitter->Particles().data(), pool);
    emitter->Stop();
    world.Step(kFrame);
    EXPECT_EQ(emitter->particleCount(), 4U);
    EXPECT_GT(emitter->Particles()[0].age, 0.0F);
    // Forty frames are 0.67 s, longer than the 0.5 s lifetime.
    for (int i = 0; i < 40; ++i) {
        world.Step(kFrame);
    }
    EXPECT_EQ(emitter->particleCount(), 0U);
}

}  // namespace
}  // namespace engine::test
