// The rumble table and the SDL back end: impacts grow with their weight, notifications differ
// in rhythm, every pulse is a motor setting a controller can take, and with no controller the
// SDL back end says it cannot vibrate and does nothing.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/World.h"
#include "engine/haptics/HapticPatterns.h"
#include "engine/haptics/SdlHapticsServer.h"
#include "tests/support/ScopedEnv.h"

namespace engine::test {
namespace {

// Treats a rumble as plain data, a list of pulses with a start, a length and the strengths of two
// motors, and checks it without hardware. Each pattern first has to pass the playability check
// below; then impacts are ranked by a single energy figure and notifications are compared by
// timing. The last test puts the SDL server into a world and makes its calls with no controller to
// receive them.
void ExpectPlayable(std::span<const RumblePulse> pulses, const char* what) {
    // A failed ASSERT leaves only this helper and the calling test goes on, so the text in what
    // tells which pattern was empty.
    ASSERT_FALSE(pulses.empty()) << what;
    uint32_t lastStart = 0;
    for (const RumblePulse& p : pulses) {
        // Equal start times pass; only a pulse that starts before its predecessor fails.
        EXPECT_GE(p.startMs, lastStart) << what << ": pulses in time order";
        EXPECT_GT(p.lengthMs, 0U) << what;
        // One motor may rest, but not both, or the pulse could not be felt.
        EXPECT_GT(p.low + p.high, 0.0F) << what;
        EXPECT_LE(p.low, 1.0F) << what;
        EXPECT_LE(p.high, 1.0F) << what;
        lastStart = p.startMs;
    }
}

// Strength times length, summed over the pulses: low 0.5 and high 0.25 for 40 ms give 0.75 * 40 =
// 30. Only the order of the results matters, not their unit.
float Energy(std::span<const RumblePulse> pulses) {
    float energy = 0.0F;
    for (const RumblePulse& p : pulses) {
        energy += (p.low + p.high) * static_cast<float>(p.lengthMs);
    }
    return energy;
}

TEST(HapticPatternsTest, ImpactsGrowWithTheirWeightAndNotificationsDifferInRhythm) {
    ExpectPlayable(RumbleOf(HapticImpact::Light), "light");
    ExpectPlayable(RumbleOf(HapticImpact::Medium), "medium");
    ExpectPlayable(RumbleOf(HapticImpact::Heavy), "heavy");
    EXPECT_LT(Energy(RumbleOf(HapticImpact::Light)), Energy(RumbleOf(HapticImpact::Medium)));
    EXPECT_LT(Energy(RumbleOf(HapticImpact::Medium)), Energy(RumbleOf(HapticImpact::Heavy)));

    // Starts and lengths go in and strengths stay out. Two notifications with the same timing
    // would merge into one entry of the set and the size would drop below 3.
    std::set<std::vector<uint32_t>> rhythms;
    for (auto n :
         {HapticNotification::Success, HapticNotification::Warning, HapticNotification::Failure}) {
        ExpectPlayable(RumbleOf(n), "notification");
        EXPECT_GE(RumbleOf(n).size(), 2U) << "a notification is more than one tap";
        std::vector<uint32_t> rhythm;
        for (const RumblePulse& p : RumbleOf(n)) {
            rhythm.push_back(p.startMs);
            rhythm.push_back(p.lengthMs);
        }
        rhythms.insert(rhythm);
    }
    EXPECT_EQ(rhythms.size(), 3U) << "each notification can be told apart by feel";
}

TEST(HapticPatternsTest, AContinuousBuzzLastsItsDurationAndSharpnessLeansOnTheHighMotor) {
    // The two calls differ only in the last argument, the sharpness. The duration is given in
    // seconds and comes back in milliseconds: 1.25 becomes 1250.
    const RumblePulse dull = RumbleOfContinuous(0.8F, 1.25F, 0.0F);
    const RumblePulse crisp = RumbleOfContinuous(0.8F, 1.25F, 1.0F);
    EXPECT_EQ(dull.lengthMs, 1250U);
    EXPECT_EQ(dull.startMs, 0U);
    EXPECT_GT(dull.low, dull.high);
    EXPECT_GT(crisp.high, crisp.low);
    // At full sharpness the high motor gets the whole requested strength.
    EXPECT_FLOAT_EQ(crisp.high, 0.8F);
    const RumblePulse off = RumbleOfContinuous(0.0F, 1.0F, 0.5F);
    EXPECT_EQ(off.low + off.high, 0.0F);
}

TEST(SdlHapticsServerTest, WithNoControllerItCannotVibrateAndEveryCallDoesNothing) {
    // SDL's dummy joystick driver: no device, whatever is plugged into the machine.
    const test_support::ScopedEnv joysticks("SDL_JOYSTICK_DISABLE_UDEV", "1");
    const test_support::ScopedEnv hidapi("SDL_HIDAPI", "0");
    // Created after both settings, so they are in place when the server starts and are undone only
    // after the world is gone.
    World world;
    auto& haptics = world.AddServer(std::make_unique<SdlHapticsServer>());
    EXPECT_EQ(haptics.driverName(), "sdl");
    // The checks below assume no controller, so with one attached the test is skipped instead of
    // failing.
    if (haptics.supported()) {
        GTEST_SKIP() << "a rumbling game controller is attached to this machine";
    }
    haptics.Impact(HapticImpact::Heavy);
    haptics.Notification(HapticNotification::Failure);
    haptics.Continuous(1.0F, 2.0F);
    world.Step(1.0F / 60);
    haptics.StopContinuous();
    haptics.StopAll();
    EXPECT_FALSE(haptics.supported());
    // Arguments are checked even with nothing to vibrate: 2.0 is refused as the first argument,
    // though it was accepted as the second one above.
    EXPECT_THROW(haptics.Continuous(2.0F, 1.0F), std::invalid_argument);
}

}  // namespace
}  // namespace engine::test
