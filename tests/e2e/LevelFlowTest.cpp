// Whole games, headless, from the loading scene on, played through the screens as a player
// would: press play, switch the racer's action with the switch buttons when the terrain ahead
// asks for it, answer the result screens. What the player would see and what reaches the save
// file is checked.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/testing/UiDriver.h"
#include "game/autogen/ConfRecords.h"
#include "game/core/G.h"
#include "game/core/GameWorld.h"
#include "game/core/Level.h"
#include "game/core/PlayerProgress.h"
#include "game/core/Session.h"
#include "game/persist/Save.h"
#include "game/persist/dump/SaveDump.h"
#include "game/race/Character.h"
#include "game/race/CharacterMovement.h"
#include "game/race/RaceAutopilot.h"
#include "game/ui/UI.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/loot/LootSpawner.h"
#include "tests/e2e/GameOnDisk.h"
#include "tests/support/TrustedTimeServer.h"

namespace {

using Action = game::CharacterAction;
using Ahead = game::RaceAutopilot::Ahead;

constexpr const char* kPlay = "MainWindow/PlayButton";
constexpr const char* kCaption = "MainWindow/LevelCaption";
constexpr const char* kWinCoins = "WinWindow/Panel/Coins";
constexpr const char* kWinSkip = "WinWindow/Panel/RewardButtons/SkipButton/Button";
constexpr const char* kLoseSkip = "LoseWindow/Panel/RewardButtons/SkipButton/Button";
constexpr const char* kDeviceId = "e2e-device";

class LevelFlowTest : public e2e::GameOnDiskTest {
protected:
    static constexpr int kMaxRaceFrames = 60 * 60;

    void SetUp() override { StartGame(kDeviceId, time.Url(), Wait::StartUp); }

    game::Level& Level() { return *Root()->Level(); }

    // The terrain first other than ground within the look-ahead, seen the way the autopilot
    // sees it (ray casts from the racer, never the level's layout).
    Ahead FirstChangeAhead(const game::RaceAutopilot& eyes, const engine::Vec3& at) {
        for (float d = 0.5F; d <= game::RaceAutopilot::kLookAhead + 1e-3F; d += 0.5F) {
            if (const Ahead a = eyes.Look(at, d); a != Ahead::Ground) {
                return a;
            }
        }
        return Ahead::Ground;
    }
    // The action the terrain asks for now, or the current one.
    Action Wanted(const game::RaceAutopilot& eyes, const game::Character& racer) {
        const game::CharacterMovement& m = *racer.Movement();
        const engine::Vec3 at = racer.transform().position();
        switch (racer.GetAction()) {
            case Action::Running:
                if (m.IsInWater()) {
                    return Action::Swimming;
                }
                if (m.IsOnGround()) {
                    const Ahead a = FirstChangeAhead(eyes, at);
                    return a == Ahead::Water  ? Action::Swimming
                           : a == Ahead::Drop ? Action::Flying
                                              : Action::Running;
                }
                return Action::Running;
            case Action::Swimming:
                if (m.divingIsPlaying() || m.IsInWater()) {
                    return Action::Swimming;
                }
                if (!m.IsOnGround()) {
                    return Action::Flying;
                }
                return FirstChangeAhead(eyes, at) != Ahead::Water ? Action::Running
                                                                  : Action::Swimming;
            case Action::Flying:
                if (m.IsInWater()) {
                    return Action::Swimming;
                }
                return m.IsOnGround() && FirstChangeAhead(eyes, at) == Ahead::Ground
                           ? Action::Running
                           : Action::Flying;
        }
        return racer.GetAction();
    }

    // Presses play, then (when switching) the switch button of the action the terrain asks
    // for, every frame, until the level has ended. The number of presses.
    int Race(bool switching) {
        driver->Click(kPlay);
        game::Character& player = *Level().Player;
        // The player's eyes: the autopilot's looking, without its hands.
        auto& eyes = player.gameObject().AddComponent<game::RaceAutopilot>();
        eyes.SetEnabled(false);
        static constexpr std::array<const char*, 3> kButtons = {
            "SwitchWindow/Buttons/Run", "SwitchWindow/Buttons/Swim", "SwitchWindow/Buttons/Fly"};
        int presses = 0;
        for (int i = 0; i < kMaxRaceFrames && !Level().IsEnded(); ++i) {
            Frame();
            if (switching && !Level().IsEnded()) {
                if (const Action want = Wanted(eyes, player); want != player.GetAction()) {
                    driver->Click(kButtons[static_cast<size_t>(want)]);
                    ++presses;
                }
            }
        }
        EXPECT_TRUE(Level().IsEnded());
        Frames(2);  // the result screen opens
        return presses;
    }

    nlohmann::json LocalSave() { return SaveFile()["local"]; }

    test_support::TrustedTimeServer time;
};

// Fifteen for the win on top of the coins picked up on the way.
TEST_F(LevelFlowTest, AWonLevelBanksFifteenCoinsAndAdvancesTheLevelIntoTheSave) {
    EXPECT_EQ(TextAt(kCaption), "Level 1");
    const uint32_t coinsBefore = Coins();
    std::vector<game::LootSpawner*> spawners;
    Level().gameObject().GetComponentsInChildren(spawners, true);
    uint32_t trackCoins = 0;
    for (const game::LootSpawner* spawner : spawners) {
        trackCoins += spawner->conf() != nullptr ? spawner->conf()->count : 0;
    }
    ASSERT_GT(trackCoins, 0U) << "the first level drops coins on the track";
    EXPECT_GT(Race(true), 0);
    ASSERT_TRUE(WaitFor(kWinSkip));
    EXPECT_EQ(TextAt(kWinCoins), "+" + std::to_string(15 + trackCoins));
    driver->Click(kWinSkip);
    ASSERT_TRUE(WaitFor(kPlay));
    EXPECT_EQ(Coins(), coinsBefore + 15 + trackCoins);
    EXPECT_FALSE(driver->IsShown(kWinCoins));
    EXPECT_EQ(TextAt(kCaption), "Level 2");
    EXPECT_EQ(Level().gameObject().name(), "Level 2");

    QuitGame();
    const nlohmann::json saved = LocalSave();
    EXPECT_EQ(saved["progress"]["completed"], 1);
    uint32_t savedCoins = 0;
    for (const auto& item : saved["inventory"]["purchased"]) {
        savedCoins += item["amount"].get<uint32_t>();
    }
    EXPECT_EQ(savedCoins, coinsBefore + 15 + trackCoins);
}

TEST_F(LevelFlowTest, ALostLevelDeclinedIsBuiltAgainAndASkippedOneGivesTheNext) {
    EXPECT_EQ(Race(false), 0);  // a runner that never switches loses to the bot
    ASSERT_TRUE(WaitFor(kLoseSkip));
    driver->Click(kLoseSkip);
    ASSERT_TRUE(WaitFor(kPlay));
    EXPECT_EQ(TextAt(kCaption), "Level 1");
    EXPECT_EQ(Level().gameObject().name(), "Level 1");

    Race(false);
    ASSERT_TRUE(WaitFor(kLoseSkip));
    // What the reward section reports once a rewarded advertisement has paid.
    game::UI::GetOrCreateWindow<game::LoseWindow>()->OnRewardSectionResult(
        game::EnumRewardResult::NEED_REWARD);
    ASSERT_TRUE(WaitFor(kPlay));
    EXPECT_EQ(TextAt(kCaption), "Level 2");
    EXPECT_EQ(Level().gameObject().name(), "Level 2");
}

}  // namespace
