// The session and the race level over the shipped levels: building under "LevelHolder", the
// finish decided by the first racer reported, the end turned into progress, coins and events.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "GameFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/autogen/ConfRecords.h"
#include "game/core/FinishTrigger.h"
#include "game/core/PlayerProgress.h"
#include "game/persist/Save.h"
#include "game/race/RaceAutopilot.h"
#include "game/ui/windows/loot/LootSpawner.h"

namespace {

using game::EnumLevelResult;

// Each test starts from a freshly started game with a level already built. The end results of the
// session are written down in the order they arrive, so a test can check both what was decided and
// how often it was announced.
class SessionTest : public core_test::GameFixture {
protected:
    void SetUp() override {
        Start(false);
        // A fatal failure here keeps the test body from running, so the tests use Session()
        // without checking it again.
        ASSERT_NE(Root()->Session(), nullptr);
        Session().OnLevelEnded.Subscribe([this](EnumLevelResult r) { results.push_back(r); });
    }
    // The racer must carry its collider on its own object: the result of the lookup is
    // dereferenced unchecked.
    static engine::Collider& ColliderOf(game::Character& racer) {
        return *racer.gameObject().GetComponent<engine::Collider>();
    }
    // The coins the current level's spawners drop on the track, each worth one.
    int TrackCoins() {
        std::vector<game::LootSpawner*> spawners;
        Level().gameObject().GetComponentsInChildren(spawners, true);
        int coins = 0;
        for (const game::LootSpawner* spawner : spawners) {
            // A spawner with no configuration counts as zero coins.
            coins += spawner->conf() != nullptr ? static_cast<int>(spawner->conf()->count) : 0;
        }
        return coins;
    }
    uint32_t Coins() {
        return game::Save::Inventory().GetConsumableItemAmount(game::EnumConsumable::COIN);
    }
    // Builds the level the progress points at and lets the old one go.
    void Rebuild() {
        Session().BuildLevel();
        // The replaced level is gone only after a frame, so the children of the holder are counted
        // after this call and not straight after BuildLevel.
        Frame();
    }
    // The limit of 3600 frames turns a race that never ends into a failure instead of a hang. The
    // assertion leaves only this helper, so the caller's own checks still run after it fails.
    void RaceToTheEnd(int maxFrames = 60 * 60) {
        for (int i = 0; i < maxFrames && !Level().IsEnded(); ++i) {
            Frame();
        }
        ASSERT_TRUE(Level().IsEnded());
    }

    std::vector<EnumLevelResult> results;
};

TEST_F(SessionTest, ABuiltLevelIsNamedByItsIdAndIsTheOnlyChildOfTheHolder) {
    game::DataGame data;
    // Six completed less the two tutorial levels leaves four done in the default order, so the
    // progress stands at its zero-based position 4.
    data.progress.completed = 6;  // past both tutorial levels: the 5th of the default order
    game::Save::Progress().Load(data);
    ASSERT_EQ(game::Save::Progress().LevelId(), 7U);
    // SetUp built its level before this progress was loaded, so the level has to be built again to
    // follow it.
    Rebuild();
    const engine::GameObject* holder = Session().LevelHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name(), "LevelHolder");
    ASSERT_EQ(holder->children().size(), 1U);
    EXPECT_EQ(holder->children().front()->name(), "Level 7");
    // The names could match on two different objects; comparing addresses shows that the session's
    // level is the very child of the holder.
    EXPECT_EQ(&Level().gameObject(), holder->children().front().get());
    EXPECT_EQ(world().FindObjectsOfType<game::Level>(true).size(), 1U);
}

TEST_F(SessionTest, AtTheStartBothProgressesAreZeroAndTheBotLeads) {
    Frame();
    EXPECT_EQ(Level().PlayerProgress(), 0.0F);
    EXPECT_EQ(Level().BotProgress(), 0.0F);
    // Both stand at 0, so this also fixes the tie: the bot leads until the player is ahead.
    EXPECT_EQ(Level().Leader(), Level().Bot.get());
    EXPECT_GT(Level().MaxDistance(), 0.0F);
}

TEST_F(SessionTest, TheFirstRacerReportedInTheFinishDecidesAndTheSecondChangesNothing) {
    Session().LaunchLevel();
    game::FinishTrigger& finish = *Level().Finish();
    // The trigger is called by hand, which sets the order of arrival exactly and leaves physics
    // and running speed out of the test.
    finish.OnTriggerEnter(ColliderOf(*Level().Bot));
    finish.OnTriggerEnter(ColliderOf(*Level().Player));
    EXPECT_TRUE(Level().GameOver());
    EXPECT_TRUE(Level().IsEnded());
    // Comparing the whole list checks two things at once: the bot's arrival means FAIL, and the
    // player's later one adds no second result.
    EXPECT_EQ(results, std::vector<EnumLevelResult>{EnumLevelResult::FAIL});
    EXPECT_EQ(Session().EarnedCoins(), 0);
    EXPECT_EQ(game::Save::Progress().Level(), 0);
    Level().Victory();  // after the end: ignored
    EXPECT_EQ(results.size(), 1U);
    EXPECT_EQ(Session().EarnedCoins(), 0);
}

TEST_F(SessionTest, AColliderWithoutACharacterInTheFinishDoesNothing) {
    Session().LaunchLevel();
    auto& crate = world().CreateGameObject("Crate");
    // The crate has a collider but no Character, so the finish has no racer to name.
    auto& box = crate.AddComponent<engine::BoxCollider>();
    Level().Finish()->OnTriggerEnter(box);
    EXPECT_FALSE(Level().GameOver());
    EXPECT_FALSE(Level().IsEnded());
    EXPECT_TRUE(results.empty());
}

// Fifteen for the win on top of the coins picked up on the way.
TEST_F(SessionTest, AWonRaceAdvancesTheProgressBeforeTheEndEventAndPaysFifteen) {
    // Empty until the listener runs, so an end event that never comes fails the comparison with 2
    // below.
    std::optional<uint32_t> seenByListener;
    Session().OnLevelEnded.Subscribe(
        [&](EnumLevelResult) { seenByListener = game::Save::Progress().LevelId(); });
    const uint32_t coinsBefore = Coins();
    // Counted before the launch, while the level still stands as it was built.
    const int trackCoins = TrackCoins();
    ASSERT_GT(trackCoins, 0) << "the first level drops coins on the track";
    // Without the autopilot the player loses to the bot, as the test of the lost race below relies
    // on.
    Level().Player->gameObject().AddComponent<game::RaceAutopilot>();
    Session().LaunchLevel();
    RaceToTheEnd();
    EXPECT_EQ(results, std::vector<EnumLevelResult>{EnumLevelResult::WIN});
    EXPECT_EQ(seenByListener, 2U);
    EXPECT_EQ(game::Save::Progress().Level(), 1);
    // This holds only if the autopilot picks up every coin on the track, not just some of them.
    EXPECT_EQ(Session().EarnedCoins(), 15 + trackCoins);
    Session().MultiplyEarnedCoins(3);
    Session().SaveEarnedCoins();
    // The factor applies to the win and the pick-ups together: with 10 coins on the track, 15 + 10
    // = 25 becomes 75.
    EXPECT_EQ(Coins(), coinsBefore + 3 * static_cast<uint32_t>(15 + trackCoins));
    // Saving empties the earned coins, so a second save would not pay them again.
    EXPECT_EQ(Session().EarnedCoins(), 0);
}

TEST_F(SessionTest, ARunnerLosesToTheBotAndTheCoinsOfALostLevelAreNeverBanked) {
    const uint32_t coinsBefore = Coins();
    Session().LaunchLevel();
    // Something must be earned before the loss, or the zero checked after the restart would prove
    // nothing.
    Session().AddEarnedCoins(7);  // a pick-up on the way
    RaceToTheEnd();
    EXPECT_EQ(results, std::vector<EnumLevelResult>{EnumLevelResult::FAIL});
    EXPECT_EQ(game::Save::Progress().LevelId(), 1U);
    Session().Restart();
    Frame();
    Session().LaunchLevel();
    EXPECT_EQ(Session().EarnedCoins(), 0);
    EXPECT_EQ(Coins(), coinsBefore);
}

TEST_F(SessionTest, RestartBuildsTheSameLevelAndSkipAnnouncesItselfThenBuildsTheNext) {
    Session().LaunchLevel();
    Level().FinishLevel(*Level().Bot);
    Session().Restart();
    Frame();
    EXPECT_EQ(Level().gameObject().name(), "Level 1");
    EXPECT_FALSE(Level().GameOver());
    Session().LaunchLevel();
    Level().FinishLevel(*Level().Bot);
    std::optional<uint32_t> skippedFrom;
    // The listener reads the progress at the moment of the event. Seeing level 1 shows that the
    // skip is announced before the progress moves on to level 2.
    Session().OnLevelSkip.Subscribe([&] { skippedFrom = game::Save::Progress().LevelId(); });
    Session().SkipLevel();
    Frame();
    EXPECT_EQ(skippedFrom, 1U);
    EXPECT_EQ(Level().gameObject().name(), "Level 2");
    // A skipped level counts as completed, just as a won one does.
    EXPECT_EQ(game::Save::Progress().Level(), 1);
    EXPECT_EQ(Session().LevelHolder()->children().size(), 1U);
}

TEST_F(SessionTest, EarnedCoinsStopAtTheEndsOfTheirRange) {
    Session().AddEarnedCoins(2'000'000'000);
    Session().MultiplyEarnedCoins(3);
    // 2,000,000,000 times 3 is 6,000,000,000, which no int can hold, so the amount stops at the
    // largest int instead of wrapping.
    EXPECT_EQ(Session().EarnedCoins(), 2'147'483'647);
    Session().MultiplyEarnedCoins(-1);
    Session().AddEarnedCoins(-10);
    // Times -1 gives -2,147,483,647, which still fits; taking 10 more would pass the lower end, so
    // the amount stops at the smallest int.
    EXPECT_EQ(Session().EarnedCoins(), -2'147'483'648);
    const uint32_t coinsBefore = Coins();
    Session().SaveEarnedCoins();  // nothing negative reaches the wallet
    EXPECT_EQ(Coins(), coinsBefore);
    EXPECT_EQ(Session().EarnedCoins(), 0);
}

}  // namespace
