/*
 * Runs the whole start-up against real resource files and a temporary data directory, and checks
 * what the player, the log and the disk see of it. One path goes through the loading scene, where
 * a probe records the bar while the log gives the order of the steps; the others start in the game
 * scene alone. Broken input is tried on both sides: a bad bundle stops the start-up, while a bad
 * save only costs the old progress. The last tests play levels by calling the finish directly,
 * then check the analytics events and what a pause or a quit leaves for the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Ref.h"
#include "engine/platform/Preferences.h"
#include "game/camera/CameraManager.h"
#include "game/core/GameSettings.h"
#include "game/core/Loader.h"
#include "game/core/LoaderView.h"
#include "game/core/PlayerProgress.h"
#include "game/persist/KeptSaves.h"
#include "game/persist/Save.h"
#include "game/sdk/Ads.h"
#include "game/sound/Sound.h"
#include "game/ui/UI.h"
#include "tests/support/LogCapture.h"

namespace {

using core_test::GameFixture;

// Watches the loading bar after every frame's routines, before the frame's scene operations
// can take the loading scene (and the bar) away. It lives in the persistent scene.
class BarProbe final : public engine::Component {
public:
    // Read anew through get() each frame and checked for null, because the bar goes away with its
    // scene while the probe lives on.
    engine::Ref<game::LoaderView> view;
    std::vector<float> seen;
    void OnLateUpdate() override {
        if (const game::LoaderView* v = view.get(); v != nullptr) {
            // Only changes are written down, so a value held over many frames appears once and the
            // list does not depend on how long a step takes. The empty check must come first,
            // since back() needs an element.
            if (seen.empty() || seen.back() != v->Amount()) {
                seen.push_back(v->Amount());
            }
        }
    }
};

// Gives the index of the first line holding the fragment, or the number of lines when there is
// none. A missing message therefore sorts after every message that was found.
size_t LineOf(const engine::test::LogCapture& log, std::string_view fragment) {
    const auto& lines = log.lines();
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l.text.find(fragment) != std::string::npos;
    });
    return static_cast<size_t>(it - lines.begin());
}

class StartUpTest : public GameFixture {};

TEST_F(StartUpTest, WithTheLoadingSceneTheBarShowsEachStepAndTheLoadingSceneGoes) {
    // The world is made by hand here so that the probe can be in place before the first frame
    // runs.
    game = std::make_unique<game::GameWorld>(Options(core_test::BuiltResources()));
    world().LoadScene("loading");
    auto& probeObject = world().CreateGameObject("BarProbe");
    // Without this the probe would go with the scene that made it, and its record of the bar with
    // it.
    world().DontDestroyOnLoad(probeObject);
    auto& probe = probeObject.AddComponent<BarProbe>();
    probe.view = world().FindObjectOfType<game::LoaderView>();
    ASSERT_TRUE(probe.view);
    EXPECT_EQ(probe.view->Amount(), 0.0F);
    engine::test::LogCapture log;
    for (int i = 0; i < kStartUpFrames && !Started(); ++i) {
        Frame();
    }
    // The change of scene is finished by the frames that follow the start, and the check that the
    // loading scene is gone needs it done.
    Frames(2);
    ASSERT_TRUE(Root()->StartUpDone()) << Root()->StartUpError();
    // The leading 0 is the bar before the first step; the other three values are the steps, in
    // order and with none left out.
    EXPECT_EQ(probe.seen, (std::vector<float>{0.0F, 0.1F, 0.5F, 1.0F}));
    EXPECT_EQ(world().GetSceneByName("loading"), nullptr);
    // Configuration, save, outside services, then the session's level.
    const size_t configs = LineOf(log, "Loading configs");
    const size_t save = LineOf(log, "Loading from file: ");
    const size_t sdk = LineOf(log, "Social SDK initialised");
    const size_t done = LineOf(log, "Start-up done");
    EXPECT_LT(configs, save);
    EXPECT_LT(save, sdk);
    EXPECT_LT(sdk, done);
    // This closes the chain: the last index is a real line, and the earlier ones are smaller
    // still, so all four messages were logged.
    EXPECT_LT(done, log.lines().size());
}

TEST_F(StartUpTest, TheGameSceneAloneStartsWithANullLoaderAndEveryServiceUp) {
    game::G& root = Start(false);
    // With no loading scene there is no loader to report to, and the start-up must get through
    // without one.
    EXPECT_EQ(game::Loader::Instance(), nullptr);
    EXPECT_GT(root.Configs().Count(), 0);
    EXPECT_TRUE(game::GameSettings::IsLoaded());
    EXPECT_TRUE(game::CameraManager::HasController());
    EXPECT_NE(game::Sound::Manager(), nullptr);
    EXPECT_TRUE(game::Ads::IsInitialized());
    EXPECT_TRUE(game::UI::HasController());
    ASSERT_NE(root.Session(), nullptr);
    ASSERT_NE(root.Level(), nullptr);
    EXPECT_EQ(root.Level()->gameObject().name(), "Level 1");
    EXPECT_EQ(game::Save::Progress().LevelId(), 1U);
}

TEST_F(StartUpTest, AMissingOrDamagedBundleStopsStartUpNamingTheFile) {
    // The test deletes and overwrites the bundle, so it works on a copy and leaves the built
    // resources as they are.
    const std::filesystem::path resources = tmp.path() / "resources";
    std::filesystem::copy(core_test::BuiltResources(), resources,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path bundle = resources / "ext_config/configs/packed_bundle.bytes";
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        // Removing a file that is not there is no error, so the line serves both passes.
        std::filesystem::remove(bundle);
        if (damaged) {
            // The stream is a temporary that closes at the end of the statement, so the bytes are
            // on disk before the game reads them.
            std::ofstream(bundle, std::ios::binary) << "not a bundle";
        }
        // Made anew in each pass, so the count of one error below belongs to this pass alone.
        engine::test::LogCapture log;
        game = std::make_unique<game::GameWorld>(Options(resources));
        world().LoadScene("game");
        Frames(5);
        const game::G* root = Root();
        ASSERT_NE(root, nullptr);
        EXPECT_FALSE(root->StartUpDone());
        EXPECT_NE(root->StartUpError().find(bundle.string()), std::string::npos)
            << root->StartUpError();
        EXPECT_EQ(root->Session(), nullptr);
        EXPECT_TRUE(world().quitRequested());
        EXPECT_EQ(log.CountErrors(), 1U);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Start-up failed: "));
        // Destroyed here because the next assignment would build the new world before letting the
        // old one go, and two would exist at once.
        game.reset();
    }
}

TEST_F(StartUpTest, ADamagedSaveStartsANewGameAndKeepsTheOldFileBeside) {
    // The game has not run yet, and opening a file for writing does not create its directory.
    std::filesystem::create_directories(dataDir);
    const std::filesystem::path save = dataDir / "game.dat";
    std::ofstream(save, std::ios::binary) << std::string(64, '\x5A');
    engine::test::LogCapture log;
    Start(false);
    EXPECT_EQ(game::Save::Progress().Level(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a new game is started"));
    const std::vector<std::string> kept = game::KeptSaves::List(save.string());
    ASSERT_EQ(kept.size(), 1U);
    // The error names the kept copy, so whoever reads the log can find the old save.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, kept.front()));
    std::ifstream in(kept.front(), std::ios::binary);
    // The kept file holds the same 64 bytes: it was put aside, not rewritten.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(64, '\x5A'));
}

TEST_F(StartUpTest, TheAnalyticsHooksSendStartCompleteWithTheNextIdAndFailWithThePlayedOne) {
    Start(false);
    // Recording begins after the start-up, so the list holds only what the two levels below send.
    RecordAnalytics();
    using S = game::EnumProductProgressStatus;
    Session().LaunchLevel();
    Level().FinishLevel(*Level().Player);  // level 1 won: the next is 2
    Session().BuildLevel();
    Frame();
    Session().LaunchLevel();
    Level().FinishLevel(*Level().Bot);  // level 2 lost
    // A win moves the progress on before the event is sent, so COMPLETE for level 1 carries 002. A
    // loss leaves the progress where it was, so FAIL carries the 002 that was played.
    EXPECT_EQ(events, (std::vector<core_test::Progression>{
                          {S::START, "world_01 - location_001"},
                          {S::COMPLETE, "world_01 - location_002"},
                          {S::START, "world_01 - location_002"},
                          {S::FAIL, "world_01 - location_002"},
                      }));
}

TEST_F(StartUpTest, ARestartWithTheSameDataDirectoryResumesProgressAndWallet) {
    Start(false);
    Session().LaunchLevel();
    // The finish is called without running the track, so no coin is picked up and the wallet holds
    // exactly the 15 for the win.
    Level().FinishLevel(*Level().Player);
    // Until this call the coins belong to the session only and would not be in the save.
    Session().SaveEarnedCoins();
    const uint32_t next = game::Save::Progress().LevelId();
    Stop();  // the quit notification saves; the next start-up loads every structure from it
    Start(false);
    EXPECT_EQ(game::Save::Progress().Level(), 1);
    EXPECT_EQ(game::Save::Progress().LevelId(), next);
    EXPECT_EQ(game::Save::Inventory().GetConsumableItemAmount(game::EnumConsumable::COIN), 15U);
    EXPECT_EQ(Level().gameObject().name(), "Level " + std::to_string(next));
}

TEST_F(StartUpTest, PausingSavesAndTheSaveDirectoryHoldsTheGame) {
    Start(false);
    const std::filesystem::path save = dataDir / "game.dat";
    // Starting a new game writes no save by itself, so the file found below comes from the pause.
    EXPECT_FALSE(std::filesystem::exists(save));
    world().NotifyPause(true);
    EXPECT_TRUE(std::filesystem::exists(save));
    EXPECT_TRUE(Root()->SaveGameState());
    world().NotifyPause(false);  // reconnects; nothing to see but no error
}

}  // namespace
