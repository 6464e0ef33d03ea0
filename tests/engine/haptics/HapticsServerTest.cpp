// The haptics interface and its null back end: everything asked for is kept in order, and a
// continuous buzz out of range is refused without a trace.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/haptics/HapticsDrivers.h"
#include "engine/haptics/NullHapticsServer.h"

namespace engine::test {
namespace {

using Kind = PlayedHaptic::Kind;

// Fields the kind has no use for keep PlayedHaptic's own defaults, here and in the three builders
// below. A new field with a default therefore needs no change in the builders.
PlayedHaptic ImpactOf(HapticImpact impact) {
    PlayedHaptic h;
    h.kind = Kind::Impact;
    h.impact = impact;
    return h;
}

PlayedHaptic NotificationOf(HapticNotification notification) {
    PlayedHaptic h;
    h.kind = Kind::Notification;
    h.notification = notification;
    return h;
}

// The default sharpness of 0.5 stands for the one Continuous takes when its caller gives none: the
// order test calls Continuous(0.4F, 1.5F) and expects ContinuousOf(0.4F, 1.5F). Change the two
// defaults together.
PlayedHaptic ContinuousOf(float intensity, float seconds, float sharpness = 0.5F) {
    PlayedHaptic h;
    h.kind = Kind::Continuous;
    h.intensity = intensity;
    h.seconds = seconds;
    h.sharpness = sharpness;
    return h;
}

PlayedHaptic StopOf(Kind kind) {
    PlayedHaptic h;
    h.kind = kind;
    return h;
}

TEST(HapticsServerTest, TheNullBackEndKeepsEveryHapticInOrder) {
    World world;
    auto& haptics = world.AddServer(std::make_unique<NullHapticsServer>());
    // Added as a NullHapticsServer but looked up by its interface type; the same address shows
    // that code asking for HapticsServer reaches this back end.
    ASSERT_EQ(world.GetServer<HapticsServer>(), &haptics);
    EXPECT_EQ(haptics.stage(), ServerStage::Haptics);
    haptics.Impact(HapticImpact::Light);
    haptics.Impact(HapticImpact::Medium);
    haptics.Impact(HapticImpact::Heavy);
    haptics.Notification(HapticNotification::Success);
    haptics.Notification(HapticNotification::Warning);
    haptics.Notification(HapticNotification::Failure);
    haptics.Continuous(0.4F, 1.5F);
    haptics.Continuous(1.0F, 0.01F, 0.9F);
    haptics.StopContinuous();
    haptics.StopAll();
    const std::vector<PlayedHaptic> expected = {
        ImpactOf(HapticImpact::Light),
        ImpactOf(HapticImpact::Medium),
        ImpactOf(HapticImpact::Heavy),
        NotificationOf(HapticNotification::Success),
        NotificationOf(HapticNotification::Warning),
        NotificationOf(HapticNotification::Failure),
        ContinuousOf(0.4F, 1.5F),
        ContinuousOf(1.0F, 0.01F, 0.9F),
        StopOf(Kind::StopContinuous),
        StopOf(Kind::StopAll),
    };
    EXPECT_EQ(haptics.played(), expected);
}

TEST(HapticsServerTest, AContinuousBuzzOutOfRangeIsRefusedAndNotKept) {
    NullHapticsServer haptics;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float intensity;
        float seconds;
    };
    // Each row breaks one argument and keeps the other valid, so the throw can be put down to that
    // one. NaN has rows of its own because it fails every ordered comparison: a check written as
    // "below 0 or above 1" would let it through.
    const Case bad[] = {{-0.1F, 1.0F}, {1.1F, 1.0F},  {nan, 1.0F},
                        {0.5F, 0.0F},  {0.5F, -1.0F}, {0.5F, nan}};
    for (const Case& c : bad) {
        EXPECT_THROW(haptics.Continuous(c.intensity, c.seconds), std::invalid_argument)
            << c.intensity << " for " << c.seconds << " s";
    }
    // Intensity 0.5 for 1 s is valid, so only the sharpness can cause these throws.
    for (float sharpness : {-0.1F, 1.1F, nan}) {
        EXPECT_THROW(haptics.Continuous(0.5F, 1.0F, sharpness), std::invalid_argument) << sharpness;
    }
    // Nine calls were refused by now; an argument check placed after the recording step would
    // leave entries here.
    EXPECT_TRUE(haptics.played().empty());
    // Zero intensity is the inclusive lower bound, while zero seconds was refused above. It also
    // shows that the refusals left the server usable.
    haptics.Continuous(0.0F, 0.5F);
    EXPECT_EQ(haptics.played().size(), 1U);
}

TEST(HapticsDriversTest, DriversArePickedByNameAndAnUnknownNameListsTheValidOnes) {
    EXPECT_EQ(HapticsDrivers::Names(), (std::vector<std::string>{"null", "sdl"}));
    EXPECT_EQ(HapticsDrivers::Create("null")->driverName(), "null");
    // Caught by hand rather than with EXPECT_THROW because the message is compared too, including
    // the valid names in the order Names() gives them.
    try {
        HapticsDrivers::Create("rumble");
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "unknown haptics driver \"rumble\" (valid: null, sdl)");
    }
}

}  // namespace
}  // namespace engine::test
