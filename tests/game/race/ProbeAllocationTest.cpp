// Counts heap allocations around the movement probe. The replacement operators below serve the
// whole test program, but count only while a test has switched counting on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "RaceTestSupport.h"
#include "engine/physics/PhysicsServer.h"
#include "game/race/Character.h"
#include "game/race/CharacterMovement.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

long CountAllocations(game::CharacterMovement& movement, int calls) {
    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < calls; ++i) {
        movement.Probe();
        movement.ApplyVelocity(1.0F / 60.0F);
    }
    gCounting = false;
    return gAllocations.load();
}

TEST(ProbeAllocationTest, ProbeAndVelocityRuleAllocateNothingOnLandOrInWater) {
    race_test::RaceWorld race(race_test::ResourcesRoot());
    race_test::AddGround(race.world(), 0.0F, 100.0F);
    race_test::AddWater(race.world(), 100.0F, 200.0F, -0.5F);
    engine::GameObject& racer = race_test::SpawnRacer(race, {0.0F, 0.02F, 2.0F});
    auto* movement = racer.GetComponent<game::CharacterMovement>();
    race.world().Step(1.0F / 60.0F);
    movement->StartMoving();
    race_test::Simulate(race.world(), 0.5F);

    EXPECT_EQ(CountAllocations(*movement, 1000), 0);
    EXPECT_TRUE(movement->IsOnGround());

    // The first frame in water raises the toggle; from then on the swim vector is refreshed.
    racer.transform().SetPosition({0.0F, -1.5F, 150.0F});
    racer.GetComponent<game::Character>()->SetAction(game::CharacterAction::Swimming);
    race.physics().SyncTransforms();
    movement->Probe();
    ASSERT_TRUE(movement->IsInWater());
    EXPECT_EQ(CountAllocations(*movement, 1000), 0);
}

TEST(ProbeAllocationTest, TheCounterSeesAllocations) {
    gAllocations = 0;
    gCounting = true;
    int* volatile p = new int(3);
    gCounting = false;
    delete p;
    EXPECT_EQ(gAllocations.load(), 1);
}

}  // namespace
