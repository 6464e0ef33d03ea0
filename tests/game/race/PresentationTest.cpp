/*
 * Checks the effects a race shows to the eye: puffs at a runner's feet, spectators who turn and
 * cheer, and the crown over the leading racer. Each fixture builds a race world, instantiates a
 * shipped template into it and runs one frame before the checks begin. Tests then drive the
 * components directly or simulate seconds of racing, and read back particle counts, animator state
 * names and positions. Where effects are built only in a world that shows presentation, that is
 * switched on before anything is instantiated, and the last suite runs a level both with and
 * without it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "RaceTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/render/Presentation.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEmitter.h"
#include "game/core/Level.h"
#include "game/core/LevelLeaderPresenter.h"
#include "game/race/Character.h"
#include "game/race/CharacterDesign.h"
#include "game/race/CharacterFootsteps.h"
#include "game/race/CharacterMovement.h"
#include "game/race/CharacterView.h"
#include "game/race/DrawnInstance.h"
#include "game/race/DudeTrigger.h"
#include "game/race/DudeView.h"
#include "game/race/SkyboxMaterialLerp.h"

namespace {

using game::CharacterAction;

class FootstepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ShowPresentationHeadless(race.world());
        race_test::AddGround(race.world(), 0.0F, 200.0F);
        // The racer stands 0.02 above the ground, whose top is at y = 0, and 2 in from the
        // ground's near end.
        racer = &race_test::SpawnRacer(race, {0.0F, 0.02F, 2.0F});
        race.world().Step(1.0F / 60.0F);
        character = racer->GetComponent<game::Character>();
        // View() is dereferenced unchecked, so the character must have its view by the end of the
        // single frame above.
        footsteps = character->View()->GetComponent<game::CharacterFootsteps>();
    }
    race_test::RaceWorld race{race_test::ResourcesRoot()};
    engine::GameObject* racer = nullptr;
    game::Character* character = nullptr;
    game::CharacterFootsteps* footsteps = nullptr;
};

// A foot number and the side expected to puff: 0 is the left foot, while 1 and 2 both land on the
// right.
struct FootCase {
    int foot;
    bool left;
};

class FootstepByFootTest : public FootstepsTest, public ::testing::WithParamInterface<FootCase> {};

TEST_P(FootstepByFootTest, PlaysThatFootsEffectWhereTheFootIs) {
    ASSERT_NE(footsteps, nullptr);
    game::CharacterDesign* runner = character->View()->designs()[0].get();
    // No frame is stepped between this call and the checks, so the emitter must be moved to the
    // foot and filled within the footfall itself.
    runner->Footstep(GetParam().foot);
    engine::ParticleEmitter* played =
        GetParam().left ? footsteps->leftFootFx() : footsteps->rightFootFx();
    engine::ParticleEmitter* other =
        GetParam().left ? footsteps->rightFootFx() : footsteps->leftFootFx();
    EXPECT_GT(played->particleCount(), 0U);
    // Zero here also needs the frame in SetUp to have left no footfall on this side.
    EXPECT_EQ(other->particleCount(), 0U);
    engine::GameObject* foot = GetParam().left ? runner->leftFoot() : runner->rightFoot();
    ASSERT_NE(foot, nullptr);
    const engine::Vec3 d = played->transform().position() - foot->transform().position();
    EXPECT_LT(glm::length(d), 1e-4F);
}

// Test names come from the foot number alone, so two cases with the same number would clash.
INSTANTIATE_TEST_SUITE_P(Feet, FootstepByFootTest,
                         ::testing::Values(FootCase{0, true}, FootCase{1, false},
                                           FootCase{2, false}),
                         [](const auto& info) { return "Foot" + std::to_string(info.param.foot); });

// The flying second comes first: its zero counts show that the particles found later come from
// running.
TEST_F(FootstepsTest, OnlyARunningRacerLeavesFootfalls) {
    character->SetAction(CharacterAction::Flying);
    character->Movement()->StartMoving();
    race_test::Simulate(race.world(), 1.0F);
    EXPECT_EQ(footsteps->leftFootFx()->particleCount(), 0U);
    EXPECT_EQ(footsteps->rightFootFx()->particleCount(), 0U);

    // Puts the racer back just above the ground, whatever the flying second did to its position.
    // It was told to move before and is not told again.
    racer->transform().SetPosition({0.0F, 0.02F, 20.0F});
    character->SetAction(CharacterAction::Running);
    race_test::Simulate(race.world(), 1.0F);
    EXPECT_EQ(character->View()->animators()[0]->currentStateName(), "Run");
    EXPECT_GT(footsteps->leftFootFx()->particleCount(), 0U);
    EXPECT_GT(footsteps->rightFootFx()->particleCount(), 0U);
}

TEST_F(FootstepsTest, ADisabledFootstepsListensNoMore) {
    footsteps->SetEnabled(false);
    // Foot 0 fills the left effect while the component is enabled, so an empty one here is due to
    // the disabling.
    character->View()->designs()[0]->Footstep(0);
    EXPECT_EQ(footsteps->leftFootFx()->particleCount(), 0U);
}

// Spectators: a trigger with two dudes beside a track both racers run down.
class SpectatorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Begins at -60 so that the player, spawned at z = -40, has ground under it too.
        race_test::AddGround(race.world(), -60.0F, 200.0F);
        const engine::Template* tpl = race.resources().FindTemplate("Race/Spectators");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the null pointers are
        // not used there.
        ASSERT_NE(tpl, nullptr);
        stand = &race.resources().Instantiate(race.world(), *tpl);
        stand->transform().SetPosition({0.0F, 0.0F, 20.0F});
        stand->SetActive(true);
        trigger = stand->GetComponent<game::DudeTrigger>();
        bot = &race_test::SpawnRacer(race, {2.0F, 0.02F, 2.0F});
        // The stand's volume begins near z = 14, so the bot has about 12 to run and the player
        // about 54.
        player = &race_test::SpawnRacer(race, {-2.0F, 0.02F, -40.0F});
        race.world().Step(1.0F / 60.0F);
    }
    race_test::RaceWorld race{race_test::ResourcesRoot()};
    engine::GameObject* stand = nullptr;
    engine::GameObject* bot = nullptr;
    engine::GameObject* player = nullptr;
    game::DudeTrigger* trigger = nullptr;
};

TEST_F(SpectatorsTest, TheFirstRacerIsCheeredOnceAndTheSecondChangesNothing) {
    ASSERT_NE(trigger, nullptr);
    ASSERT_FALSE(trigger->dudes().empty());
    bot->GetComponent<game::Character>()->Movement()->StartMoving();
    player->GetComponent<game::Character>()->Movement()->StartMoving();
    // The bot, 42 m ahead, reaches the volume (6 m before the stand) well before the player.
    race_test::Simulate(race.world(), 2.0F);
    ASSERT_TRUE(trigger->isFired());
    // Kept in the order of dudes(), so that the last loop can compare each dude with its own
    // earlier rotation by index.
    std::vector<engine::Quat> turned;
    for (const auto& dude : trigger->dudes()) {
        const engine::Vec3 forward = dude->transform().rotation() * engine::kForward;
        engine::Vec3 toBot = bot->transform().position() - dude->transform().position();
        // Height is dropped because the dudes turn on the level, as the check on forward.y
        // confirms. Both vectors then have length one, and a dot product above 0.5 means less than
        // 60 degrees apart.
        toBot.y = 0.0F;
        // Turned to where the bot was when it came in: still roughly its way.
        EXPECT_GT(glm::dot(forward, glm::normalize(toBot)), 0.5F) << dude->name();
        EXPECT_NEAR(forward.y, 0.0F, 1e-4F);
        turned.push_back(dude->transform().rotation());
    }
    race_test::Simulate(race.world(), 1.05F);  // every wait is under a second
    for (const auto& dude : trigger->dudes()) {
        // rfind with position 0 matches only at the start: "Cheer2" gives 0, a name that begins
        // otherwise gives npos.
        EXPECT_EQ(dude->animator()->currentStateName().rfind("Cheer", 0), 0U) << dude->name();
        EXPECT_GT(dude->cheerEmojiFX()->particleCount(), 0U);
        EXPECT_EQ(dude->booEmojiFX()->particleCount(), 0U);
    }
    race_test::Simulate(race.world(), 5.0F);  // the player passes too
    for (size_t i = 0; i < trigger->dudes().size(); ++i) {
        const game::DudeView& dude = *trigger->dudes()[i];
        // About eight seconds after the start the first cheer must be over, and the player's
        // passing must not have left a new one playing.
        EXPECT_NE(dude.animator()->currentStateName().rfind("Cheer", 0), 0U)
            << "cheered a second time: " << dude.name();
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped; 1 means the dude has not turned.
        const float same = std::abs(glm::dot(turned[i], dude.transform().rotation()));
        EXPECT_NEAR(same, 1.0F, 1e-5F) << "the second racer turned " << dude.name();
    }
}

TEST_F(SpectatorsTest, EachDudeCheersInItsOwnVariantAndTheStandMixesThem) {
    ASSERT_NE(trigger, nullptr);
    bot->GetComponent<game::Character>()->Movement()->StartMoving();
    race_test::Simulate(race.world(), 3.05F);  // in, and every wait over
    ASSERT_TRUE(trigger->isFired());
    std::set<int> variants;
    for (const auto& dude : trigger->dudes()) {
        // A dude whose variant is 2 must be in the state "Cheer2".
        EXPECT_EQ(dude->animator()->currentStateName(),
                  "Cheer" + std::to_string(dude->cheerVariant()))
            << dude->name();
        variants.insert(dude->cheerVariant());
    }
    // The set keeps distinct variants, so two dudes who differ are enough, and a stand with a
    // single dude would fail.
    EXPECT_GT(variants.size(), 1U) << "every spectator cheers alike";
}

// The crown on a shipped level, with both racers placed by hand.
class CrownTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without this crown() would be null, as it is in a headless world.
        engine::ShowPresentationHeadless(race.world());
        const engine::Template* tpl = race.resources().FindTemplate("Levels/Level1");
        ASSERT_NE(tpl, nullptr);
        root = &race.resources().Instantiate(race.world(), *tpl);
        root->SetActive(true);
        level = root->GetComponent<game::Level>();
        crown = root->GetComponent<game::LevelLeaderPresenter>();
        ASSERT_NE(crown, nullptr);
        level->Init();
        race.world().Step(1.0F / 60.0F);
    }
    // Moves the racer along z from where it is, so calls add up: two calls with 1 put it 2 further
    // on.
    void Place(game::Character& racer, float progressMetres) {
        racer.transform().SetPosition(racer.transform().position() +
                                      engine::Vec3{0.0F, 0.0F, progressMetres});
    }
    engine::Vec3 CrownOffsetFrom(const game::Character& racer) const {
        return crown->crown()->transform().position() - racer.transform().position();
    }
    race_test::RaceWorld race{race_test::ResourcesRoot()};
    engine::GameObject* root = nullptr;
    game::Level* level = nullptr;
    game::LevelLeaderPresenter* crown = nullptr;
};

TEST_F(CrownTest, HiddenUntilPlayThenOnTheBotAtATieAndOnThePlayerOnlyWhenAhead) {
    ASSERT_NE(crown->crown(), nullptr);
    EXPECT_FALSE(crown->crown()->activeSelf());
    crown->Enable();
    race.world().Step(1.0F / 60.0F);
    EXPECT_TRUE(crown->crown()->activeSelf());
    // Exact equality is meant: the bot wears the crown below only by the rule for ties.
    EXPECT_EQ(level->PlayerProgress(), level->BotProgress());
    const engine::Vec3 run = crown->OffsetOf(CharacterAction::Running);
    EXPECT_LT(glm::length(CrownOffsetFrom(*level->Bot) - run), 1e-4F);

    Place(*level->Player, 1.0F);
    // Sliding at four units a second would cover only about 0.13 in these two frames, less than
    // the 1 the player was moved, so a change of leader must not slide.
    race.world().Step(1.0F / 60.0F);
    race.world().Step(1.0F / 60.0F);
    EXPECT_LT(glm::length(CrownOffsetFrom(*level->Player) - run), 1e-4F)
        << "a new leader takes it at once";

    // Hiding takes effect within the call, with no frame needed.
    crown->Disable();
    EXPECT_FALSE(crown->crown()->activeSelf());
}

TEST_F(CrownTest, AChangeOfActionSlidesTheCrownAtFourUnitsASecond) {
    crown->Enable();
    game::Character& bot = *level->Bot;
    bot.SetAction(CharacterAction::Flying);
    const engine::Vec3 from = crown->OffsetOf(CharacterAction::Running);
    const engine::Vec3 to = crown->OffsetOf(CharacterAction::Flying);
    const float dt = 1.0F / 60.0F;
    race.world().Step(dt);
    const float moved = glm::length(crown->offset() - from);
    // One frame at four units a second covers about 0.067. If the two offsets are closer than
    // that, the slide stops at the target, hence the smaller of the two.
    EXPECT_NEAR(moved,
                std::min(game::LevelLeaderPresenter::kSlideSpeed * dt, glm::length(to - from)),
                1e-4F);
    // Time for the whole slide plus a tenth of a second: offsets 2 apart would get 0.6 seconds.
    race_test::Simulate(race.world(), glm::length(to - from) / 4.0F + 0.1F);
    EXPECT_LT(glm::length(crown->offset() - to), 1e-4F);
    // A value with no offset of its own must throw rather than fall back on another action's
    // offset.
    EXPECT_THROW(crown->OffsetOf(static_cast<CharacterAction>(5)), std::out_of_range);
}

// What only the eye needs is built where the world shows it, and in a headless world not at
// all: a shipped level's crown, sky and spectators, a racer's footfall puffs.
class PresentationByWorldTest : public ::testing::TestWithParam<bool> {};

TEST_P(PresentationByWorldTest, IsBuiltOnlyWhereTheWorldShowsIt) {
    const bool shows = GetParam();
    race_test::RaceWorld race{race_test::ResourcesRoot()};
    // Must come before the level is instantiated, since it decides what gets built.
    if (shows) {
        engine::ShowPresentationHeadless(race.world());
    }
    ASSERT_EQ(engine::WorldShowsPresentation(race.world()), shows);
    const engine::Template* tpl = race.resources().FindTemplate("Levels/Level1");
    ASSERT_NE(tpl, nullptr);
    engine::GameObject& root = race.resources().Instantiate(race.world(), *tpl);
    root.SetActive(true);
    race.world().Step(1.0F / 60.0F);

    auto* crown = root.GetComponent<game::LevelLeaderPresenter>();
    ASSERT_NE(crown, nullptr);
    EXPECT_EQ(crown->crown() != nullptr, shows);

    std::vector<game::DrawnInstance*> stands;
    root.GetComponentsInChildren(stands, true);
    // One of these holds the sky and the others hold spectators, so there must be at least two.
    ASSERT_GT(stands.size(), 1U) << "Level1 has no spectators";
    int skies = 0;
    for (game::DrawnInstance* stand : stands) {
        engine::GameObject* built = stand->instance();
        EXPECT_EQ(built != nullptr, shows) << stand->gameObject().name();
        // In a headless world the holder is still there but empty, and there is nothing more to
        // check on it.
        if (built == nullptr) {
            continue;
        }
        if (built->GetComponent<game::SkyboxMaterialLerp>() != nullptr) {
            ++skies;
        } else {
            EXPECT_NE(built->GetComponent<game::DudeTrigger>(), nullptr);
        }
        // What is built hangs directly under its holder.
        EXPECT_EQ(&built->transform().parent()->gameObject(), &stand->gameObject());
    }
    EXPECT_EQ(skies, shows ? 1 : 0) << "the level's sky blend";
    EXPECT_EQ(race.render().sky().zenithColor.has_value(), shows);

    game::Character& player = *root.GetComponent<game::Level>()->Player;
    auto* footsteps = player.View()->GetComponent<game::CharacterFootsteps>();
    // The component exists in both worlds; only its two effects are missing in the headless one.
    ASSERT_NE(footsteps, nullptr);
    EXPECT_EQ(footsteps->leftFootFx() != nullptr, shows);
    EXPECT_EQ(footsteps->rightFootFx() != nullptr, shows);
    // The footfall itself is still told, for whoever else listens.
    int told = 0;
    game::CharacterDesign& runner = *player.View()->designs()[0];
    // The lambda refers to the local counter, so no footfall may be told after this test's scope
    // ends. Subscribing only now leaves footfalls of the earlier frame uncounted.
    runner.OnStepComplete.Subscribe(root, [&told](int, engine::Vec3) { ++told; });
    // Foot 1 is a right foot. In the headless case this also shows that a footfall copes with both
    // effects being null.
    runner.Footstep(1);
    EXPECT_EQ(told, 1);
    if (shows) {
        EXPECT_GT(footsteps->rightFootFx()->particleCount(), 0U);
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, PresentationByWorldTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Shown" : "Headless"; });

}  // namespace
