// What the autopilot sees ahead follows every change of the course, even one made between two
// frames with no physics step in between.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "RaceTestSupport.h"
#include "engine/physics/PhysicsServer.h"
#include "game/race/Character.h"
#include "game/race/CharacterMovement.h"
#include "game/race/RaceAutopilot.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::CharacterAction;

// Each case builds its own race, so no change leaks into the next one. The pilot is asked twice
// with no Step between: the first answer must be no switch at all, so a different second answer
// can come only from the change.
TEST(AutopilotLookTest, AChangeAheadIsSeenAtOnce) {
    struct Case {
        const char* what;
        void (*change)(GameObject& ahead, GameObject& racer, race_test::RaceWorld& race);
        // Empty means the pilot wants no switch; the racer is already Running and may carry on.
        std::optional<CharacterAction> wanted;
    };
    const std::vector<Case> cases = {
        {"nothing", [](GameObject&, GameObject&, race_test::RaceWorld&) {}, std::nullopt},
        {"ground ahead switched off",
         [](GameObject& ahead, GameObject&, race_test::RaceWorld&) { ahead.SetActive(false); },
         CharacterAction::Flying},
        {"ground ahead moved to a layer the racer does not stand on",
         [](GameObject& ahead, GameObject&, race_test::RaceWorld& race) {
             ahead.SetLayer(*race.world().layers().NameToLayer("Default"));
         },
         CharacterAction::Flying},
        {"ground ahead turned into water",
         [](GameObject& ahead, GameObject&, race_test::RaceWorld& race) {
             // The water fills the same stretch, 2 to 30, with its top half a unit lower, so the
             // ground over it has to go before the pilot can see it.
             ahead.SetActive(false);
             race_test::AddWater(race.world(), 2.0F, 30.0F, -0.5F);
             race.physics().SyncTransforms();  // the water's size reaches the simulation
         },
         CharacterAction::Swimming},
        {"racer carried to the end of the ground",
         [](GameObject&, GameObject& racer, race_test::RaceWorld&) {
             racer.transform().SetPosition({0.0F, 0.02F, 29.0F});
         },
         CharacterAction::Flying},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        race_test::RaceWorld race{race_test::ResourcesRoot()};
        // Two separate pieces meet at z 2. The racer at z 0.5 keeps its footing on the first while
        // a case alters only the second.
        race_test::AddGround(race.world(), 0.0F, 2.0F);
        GameObject& ahead = race_test::AddGround(race.world(), 2.0F, 30.0F);
        GameObject& racer = race_test::SpawnRacer(race, {0.0F, 0.02F, 0.5F});
        race.world().Step(1.0F / 60.0F);
        racer.GetComponent<game::Character>()->SetAction(CharacterAction::Running);
        auto& pilot = racer.AddComponent<game::RaceAutopilot>();
        // With driving off, the test asks for each choice itself through Choose().
        pilot.SetDriving(false);
        racer.GetComponent<game::CharacterMovement>()->StartMoving();
        race.world().Step(1.0F / 60.0F);
        ASSERT_EQ(pilot.Choose(), std::nullopt);
        c.change(ahead, racer, race);
        EXPECT_EQ(pilot.Choose(), c.wanted);
    }
}

}  // namespace
