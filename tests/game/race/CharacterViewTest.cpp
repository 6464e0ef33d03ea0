/*
 * Checks that a racer's outfits and their animators follow its action and movement. The fixture
 * turns presentation on in a headless world, lays ground, spawns a racer and runs one frame before
 * it reads the view. The tests then act through the character, its movement or the view, and read
 * back the animators' parameters and the outfits' active flags. The last test leaves presentation
 * off and expects animators that rest but still receive the action flags.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "RaceTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/render/Presentation.h"
#include "game/race/Character.h"
#include "game/race/CharacterDesign.h"
#include "game/race/CharacterMovement.h"
#include "game/race/CharacterScore.h"
#include "game/race/CharacterView.h"

namespace {

using game::CharacterAction;

class CharacterViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Presentation comes on before the racer exists; the headless test at the end differs from
        // this setup by leaving the call out.
        engine::ShowPresentationHeadless(race.world());  // the outfits as a player sees them
        race_test::AddGround(race.world(), 0.0F, 100.0F);
        racer = &race_test::SpawnRacer(race, {0.0F, 0.02F, 2.0F});
        character = racer->GetComponent<game::Character>();
        race.world().Step(1.0F / 60.0F);
        view = character->View();
    }
    // Reads the Look child's own flag, not its parents', so the answer is about the look alone
    // even if an outfit root were off. The name must be that of a child of View, such as "Runner"
    // for "View/Runner/Look".
    bool LookShown(const char* outfit) const {
        return racer->transform()
            .Find(std::string("View/") + outfit + "/Look")
            ->gameObject()
            .activeSelf();
    }

    race_test::RaceWorld race{race_test::ResourcesRoot()};
    // These three point into the world held by race and stay null until SetUp has run.
    engine::GameObject* racer = nullptr;
    game::Character* character = nullptr;
    game::CharacterView* view = nullptr;
};

int Id(const char* name) {
    return engine::Animator::StringToHash(name);
}

TEST_F(CharacterViewTest, RacerTakesItsPartsAndTheAnimatorsFollowTheMovement) {
    ASSERT_NE(character->Movement(), nullptr);
    ASSERT_NE(character->Score(), nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->animators().size(), 3U);
    character->Movement()->StartMoving();
    race_test::Simulate(race.world(), 0.5F);
    for (const auto& animator : view->animators()) {
        ASSERT_TRUE(animator);
        EXPECT_TRUE(animator->GetBool(Id("moving")));
        EXPECT_TRUE(animator->GetBool(Id("IsOnGround")));
        EXPECT_FALSE(animator->GetBool(Id("IsInWater")));
        // After half a second the runner still gains about 10 per second each second, or 0.17 a
        // frame, so the tolerance of 0.2 allows the animator to be one frame behind.
        EXPECT_NEAR(animator->GetFloat(Id("speed")), character->Movement()->Speed(), 0.2F);
    }
}

TEST_F(CharacterViewTest, ActionShowsItsOutfitAndSetsTheActionFlagsOnEveryAnimator) {
    character->SetAction(CharacterAction::Swimming);
    EXPECT_FALSE(LookShown("Runner"));
    EXPECT_TRUE(LookShown("Swimmer"));
    EXPECT_FALSE(LookShown("Flyer"));
    for (const auto& animator : view->animators()) {
        EXPECT_TRUE(animator->GetBool(Id("swimming")));
        EXPECT_FALSE(animator->GetBool(Id("flying")));
    }
    // The outfit roots stay active, so every animator keeps running.
    for (const auto& design : view->designs()) {
        EXPECT_TRUE(design->gameObject().activeInHierarchy());
    }
    // The same action set twice must leave the same picture as setting it once.
    character->SetAction(CharacterAction::Flying);
    character->SetAction(CharacterAction::Flying);
    EXPECT_TRUE(LookShown("Flyer"));
    EXPECT_FALSE(LookShown("Swimmer"));
    EXPECT_TRUE(view->animators()[1]->GetBool(Id("flying")));
    // A value outside the three actions has no outfit to show, and the view must refuse it with an
    // exception.
    EXPECT_THROW(view->SetAction(static_cast<CharacterAction>(7)), std::out_of_range);
}

TEST_F(CharacterViewTest, DisabledFlagAndTriggersReachEveryAnimator) {
    view->SetDisabled(true);
    view->SetDisabled(true);
    EXPECT_TRUE(view->disabled());
    for (const auto& animator : view->animators()) {
        EXPECT_TRUE(animator->GetBool(Id("Disabled")));
    }
    view->SetDisabled(false);
    EXPECT_FALSE(view->animators()[2]->GetBool(Id("Disabled")));
    view->Dance();
    // Dance() only raises a trigger; the animators change state when a frame updates them, so the
    // state is read after a step.
    race.world().Step(1.0F / 60.0F);
    for (const auto& animator : view->animators()) {
        EXPECT_EQ(animator->currentStateName(), "Dance");
    }
}

// Nobody sees the outfits of a headless race, so their animators do no work there and are not fed
// the movement; the actions still reach them.
TEST(HeadlessCharacterViewTest, OutfitAnimatorsRestAndStillHearOfActions) {
    race_test::RaceWorld race{race_test::ResourcesRoot()};
    race_test::AddGround(race.world(), 0.0F, 100.0F);
    engine::GameObject& racer = race_test::SpawnRacer(race, {0.0F, 0.02F, 2.0F});
    auto* character = racer.GetComponent<game::Character>();
    race.world().Step(1.0F / 60.0F);
    game::CharacterView* view = character->View();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->animators().size(), 3U);
    character->Movement()->StartMoving();
    character->SetAction(CharacterAction::Swimming);
    view->Dance();
    race_test::Simulate(race.world(), 0.5F);
    for (const auto& animator : view->animators()) {
        ASSERT_TRUE(animator);
        EXPECT_FALSE(animator->enabled());
        // The racer has been moving for half a second, yet the flag keeps its default because the
        // movement is not passed on.
        EXPECT_FALSE(animator->GetBool(Id("moving")));
        EXPECT_TRUE(animator->GetBool(Id("swimming")));
        // An animator that is not enabled does not run its state machine, so the dance never
        // begins, however long the world runs.
        EXPECT_NE(animator->currentStateName(), "Dance");
    }
}

}  // namespace
