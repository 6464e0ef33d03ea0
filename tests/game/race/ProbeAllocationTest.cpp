// Counts heap allocations around the movement probe and over whole races. The replacement
// operators below (and a hook into Bullet's default allocator, in case the engine's own ever
// stops taking Bullet's blocks, which would then go to malloc and slip past them) serve the
// whole test program, but count only while a test has switched counting
// on. What they see is tallied by block size without allocating, so a failure says how many
// blocks of which sizes a frame asked for.
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "RaceTestSupport.h"
#include "engine/physics/PhysicsServer.h"
#include "game/core/GameRace.h"
#include "game/race/Character.h"
#include "game/race/CharacterMovement.h"

namespace {

// Blocks of one size, from one allocator.
struct SizeTally {
    std::atomic<std::size_t> size{0};
    std::atomic<long> count{0};
    std::atomic<bool> bullet{false};
};

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
std::array<SizeTally, 64> gTally;
std::atomic<long> gUntallied{0};

void Tally(std::size_t size, bool bullet) {
    for (SizeTally& t : gTally) {
        std::size_t expected = 0;
        if (t.count.load() != 0 && t.size.load() == size && t.bullet.load() == bullet) {
            t.count.fetch_add(1);
            return;
        }
        if (t.count.load() == 0 && t.size.compare_exchange_strong(expected, size)) {
            t.bullet = bullet;
            t.count.fetch_add(1);
            return;
        }
    }
    gUntallied.fetch_add(1);
}

void Count(std::size_t size, bool bullet) {
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
        Tally(size, bullet);
    }
}

void* Allocate(std::size_t size) {
    Count(size, false);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* BulletAllocate(std::size_t size) {
    Count(size, true);
    return std::malloc(size);
}

void BulletFree(void* p) {
    std::free(p);
}

// Both allocators sit on malloc and free, so blocks from before the switch free correctly.
const bool gBulletHooked = [] {
    btAlignedAllocSetCustom(&BulletAllocate, &BulletFree);
    return true;
}();

void StartCounting() {
    for (SizeTally& t : gTally) {
        t.count = 0;
        t.size = 0;
        t.bullet = false;
    }
    gUntallied = 0;
    gAllocations = 0;
    gCounting = gBulletHooked;
}

long StopCounting() {
    gCounting = false;
    return gAllocations.load();
}

// "3 x 48 B, 1 x 1024 B (Bullet)" for what the last count saw.
std::string TallyReport() {
    std::ostringstream out;
    for (const SizeTally& t : gTally) {
        if (t.count.load() != 0) {
            out << t.count.load() << " x " << t.size.load() << " B"
                << (t.bullet.load() ? " (Bullet)" : "") << ", ";
        }
    }
    if (gUntallied.load() != 0) {
        out << gUntallied.load() << " of other sizes";
    }
    return out.str();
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
    StartCounting();
    for (int i = 0; i < calls; ++i) {
        movement.Probe();
        movement.ApplyVelocity(1.0F / 60.0F);
    }
    return StopCounting();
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
    StartCounting();
    int* volatile p = new int(3);
    // Bullet's blocks come from the engine's allocator, which asks operator new for what it
    // cannot recycle: a block too large to recycle always reaches the counter.
    void* volatile q = btAlignedAlloc(4000, 16);
    EXPECT_EQ(StopCounting(), 2);
    delete p;
    btAlignedFree(q);
    EXPECT_NE(TallyReport().find(" x 4 B"), std::string::npos) << TallyReport();
    EXPECT_NE(TallyReport().find(" x 4032 B"), std::string::npos) << TallyReport();
}

// A whole race, after a warm-up: the level raced once in the world, then again with the
// allocations of every frame counted once the racers are under way.
class RaceAllocationTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RaceAllocationTest, SteadyFramesOfARaceAllocateNothing) {
    constexpr int64_t kSettleFrames = 60;  // the second race's own start
    race_test::RaceWorld race;
    const game::RaceReport warmUp = game::RunHeadlessRace(race.world(), GetParam(), true);
    // Short of the first finish: there the level ends the race (both racers slow to rest, the
    // finish camera, the result), which is no steady frame, and a race in a world that raced
    // before may end a frame or two earlier or later (Bullet's contact order follows the
    // history of its broadphase).
    ASSERT_TRUE(warmUp.playerTime.has_value());
    const float firstFinish =
        std::min(*warmUp.playerTime, warmUp.botTime.value_or(*warmUp.playerTime));
    const int64_t lastFrame =
        std::min(warmUp.frames, static_cast<int64_t>(firstFinish / game::kHeadlessFrame)) - 60;
    int64_t counted = 0;
    const game::RaceReport report =
        game::RunHeadlessRace(race.world(), GetParam(), true, [&](int64_t frame) {
            if (frame == kSettleFrames) {
                StartCounting();
            }
            if (frame == lastFrame) {
                StopCounting();
            }
            counted += frame >= kSettleFrames && frame < lastFrame ? 1 : 0;
        });
    const long allocations = StopCounting();
    ASSERT_GT(counted, 300) << "the race was over too soon to say anything";
    ASSERT_EQ(report.winner, game::RaceReport::Winner::Player);
    EXPECT_EQ(allocations, 0) << "over " << counted << " frames: " << TallyReport();
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, RaceAllocationTest, ::testing::Range(1U, 13U),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
