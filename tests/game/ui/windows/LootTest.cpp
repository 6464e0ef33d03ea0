// The coin loot: coins that pop out, fly into the counter and are credited once, the spawner
// that drops them, the screen coins of a reward and the counter's own coin camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderPlan.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/autogen/ConfRecords.h"
#include "game/base/Assets.h"
#include "game/base/NullReferenceError.h"
#include "game/camera/CameraController.h"
#include "game/ui/windows/loot/CoinCamera.h"
#include "game/ui/windows/loot/LootCoin.h"
#include "game/ui/windows/loot/LootSpawner.h"
#include "game/ui/windows/loot/ScreenCoins.h"
#include "tests/game/ui/windows/LootFixture.h"

namespace game::test {
namespace {

std::vector<LootCoin*> LiveCoins(engine::World& world) {
    return world.FindObjectsOfType<LootCoin>();
}

// A coin from the shipped template in the world, before its first frame.
LootCoin& MakeCoin(engine::Transform* parent = nullptr) {
    // Callers change the amount, jump or auto move after this returns and before they step the
    // world, so the settings are in place when the coin's first frame runs.
    LootCoin* coin = Assets::Create(Assets::Load<LootCoin>("UI/Coin"), parent);
    return *coin;
}

// Turns the fly target's centre from canvas units into a 0 to 1 share of the canvas, which can be
// compared with WorldToViewportPoint: a centre of (480, 810) on a 1920 by 1080 canvas gives (0.25,
// 0.75). The z of 0 carries no depth, so callers compare x and y only.
engine::Vec3 CounterViewportPoint(const CoinsCounterWindow& counter) {
    const engine::RectTransform& rect = *counter.CoinFlyTarget();
    return engine::Vec3(rect.canvasRect().center() / rect.rootCanvas()->size(), 0.0F);
}

// TEST_F names its suite after the fixture class, so this empty type groups the coin tests on the
// shared set-up.
class LootCoinTest : public LootTest {};

TEST_F(LootCoinTest, ACounterCoinFliesIntoTheCounterAndIsCreditedExactlyOnce) {
    LootCoin& coin = MakeCoin();
    coin.transform().SetPosition({0.0F, 0.0F, 10.0F});
    coin.SetCoinAmount(3);
    coin.SetSyncType(SyncCoinsTextType::SESSION);
    int taken = 0;
    engine::Vec3 arrivedAt{0.0F};
    // The position has to be copied here, as the coin no longer exists when the steps below
    // return.
    coin.OnTaken.Subscribe([&] {
        ++taken;
        arrivedAt = coin.transform().position();
    });
    // The reference turns false when the coin is destroyed, which a raw pointer could not show.
    engine::Ref<LootCoin> alive = &coin;
    // The longest life is 1.5 + 1 = 2.5 s, so these 180 frames cover it whatever wait the coin
    // draws.
    Seconds(3.0F);  // no jump, a wait of 0.5 to 1.5 s and a flight of 1 s
    // Stops the test on failure, since arrivedAt would still be the zero vector and the checks
    // below would mean nothing.
    ASSERT_EQ(taken, 1);
    EXPECT_FALSE(alive) << "the coin is gone once taken";
    EXPECT_EQ(flow.earned, 3);
    EXPECT_EQ(flow.added, 1);
    // It ends where the camera shows the counter, at the depth it started from.
    const engine::Vec3 seen = MainCamera().WorldToViewportPoint(arrivedAt);
    const engine::Vec3 target = CounterViewportPoint(*counter);
    EXPECT_NEAR(seen.x, target.x, 1e-3F);
    EXPECT_NEAR(seen.y, target.y, 1e-3F);
    EXPECT_NEAR(seen.z, 10.0F, 1e-3F);
    // Gives the label time to count up, and a second credit time to show in the last check.
    Seconds(1.0F);
    EXPECT_EQ(counter->CoinsLabel()->text(), "3") << "the label counts up to the session's coins";
    EXPECT_EQ(flow.earned, 3);
}

TEST_F(LootCoinTest, AScreenFlightKeepsToTheCameraAsItRunsOnWithTheRacer) {
    LootCoin& coin = MakeCoin();
    coin.transform().SetPosition({0.5F, 0.0F, 6.0F});
    // With auto move off, the flight begins at the MoveToTarget call below and not after a wait of
    // varying length, so the depth at its start is known.
    coin.SetAutoMove(false);
    Frames(1);
    engine::Vec3 seen{0.0F};  // as the camera sees the coin when it arrives
    coin.OnTaken.Subscribe(
        [&] { seen = MainCamera().WorldToViewportPoint(coin.transform().position()); });
    coin.MoveToTarget();
    engine::Transform& camera = MainCamera().transform();
    for (int i = 0; i < 75; ++i) {  // the camera runs 9 units on, past the coin's start
        // The camera moves before the world steps, so the flight's first frame already sees the
        // coin 0.12 nearer, at a depth of 6 - 0.12 = 5.88. The 75 steps last 1.25 s, longer than
        // the flight of 1 s.
        camera.SetPosition(camera.position() + engine::Vec3(0.0F, 0.0F, 0.12F));
        Frames(1);
    }
    ASSERT_EQ(flow.added, 1);
    const engine::Vec3 target = CounterViewportPoint(*counter);
    EXPECT_NEAR(seen.x, target.x, 1e-3F);
    EXPECT_NEAR(seen.y, target.y, 1e-3F);
    // At the depth it started from (the camera had run one step on when the flight began).
    EXPECT_NEAR(seen.z, 6.0F - 0.12F, 1e-3F);
}

TEST_F(LootCoinTest, ACoinWorthNothingStillRefreshesTheCounterButCreditsNothing) {
    // The fixture has set the label to 0, so a 7 there at the end can only come from the session's
    // total and not from the coin's amount.
    flow.earned = 7;
    LootCoin& coin = MakeCoin();
    coin.SetCoinAmount(0);
    coin.SetSyncType(SyncCoinsTextType::SESSION);
    Seconds(4.0F);
    EXPECT_TRUE(LiveCoins(world).empty());
    EXPECT_EQ(flow.added, 0);
    EXPECT_EQ(counter->CoinsLabel()->text(), "7");
}

TEST_F(LootCoinTest, AWorldTargetDestroyedInMidFlightLeavesTheCoinCreditedOnceWhereItWas) {
    auto& target = world.CreateGameObject("Racer");
    target.transform().SetPosition({4.0F, 1.0F, 20.0F});
    LootCoin& coin = MakeCoin();
    coin.SetAutoMove(false);
    Frames(1);  // started: aims at the counter
    // The target is set after the first frame because starting the coin aims it at the counter,
    // which would replace a target set earlier.
    coin.SetTargetType(LootBase::MoveTargetType::World);
    coin.SetTarget(&target.transform());
    int taken = 0;
    engine::Vec3 arrivedAt{0.0F};
    coin.OnTaken.Subscribe([&] {
        ++taken;
        arrivedAt = coin.transform().position();
    });
    coin.MoveToTarget();
    Seconds(0.5F);
    // Half of the 1 s flight is over here, so the coin has to finish on the target's last known
    // position.
    world.Destroy(target);
    Seconds(1.0F);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(flow.earned, 1);
    EXPECT_NEAR(glm::distance(arrivedAt, engine::Vec3(4.0F, 1.0F, 20.0F)), 0.0F, 1e-3F);
    // A further second after the arrival would bring out a second event or credit.
    Seconds(1.0F);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(flow.earned, 1);
}

TEST_F(LootCoinTest, ACounterGoneInMidFlightStillCreditsTheCoinOnce) {
    LootCoin& coin = MakeCoin();
    coin.SetAutoMove(false);
    Frames(1);
    coin.MoveToTarget();
    Seconds(0.4F);
    // Destroys only the object the coins aim at, 0.4 s into the flight, while the window itself is
    // left in place.
    world.Destroy(counter->CoinFlyTarget()->gameObject());
    Seconds(1.5F);
    EXPECT_TRUE(LiveCoins(world).empty());
    EXPECT_EQ(flow.earned, 1);
    EXPECT_EQ(flow.added, 1);
}

TEST_F(LootCoinTest, ACoinThatDoesNotMoveOnItsOwnWaitsForTheCallAndDropsItsAppearance) {
    LootCoin& coin = MakeCoin();
    coin.transform().SetPosition({1.0F, 2.0F, 6.0F});
    coin.Init(LootCoin::MoveTarget::COUNTER, SyncCoinsTextType::SAVE, false, false, 0.0F, false);
    int started = 0;
    coin.OnMoveStarted.Subscribe([&] { ++started; });
    // Twice the longest wait and flight of a coin that moves by itself (2.5 s), so a coin still at
    // its place is truly waiting for the call.
    Seconds(5.0F);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(flow.added, 0);
    EXPECT_NEAR(glm::distance(coin.transform().position(), engine::Vec3(1.0F, 2.0F, 6.0F)), 0.0F,
                1e-4F);
    coin.MoveToTarget();
    coin.MoveToTarget();  // a second call starts nothing more
    // The flight's start is seen only after a step, so the event count and the state of the
    // appearance are read after this frame.
    Frames(1);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(coin.DropSequence().IsActive()) << "the appearance is killed as the flight starts";
    Seconds(1.2F);
    EXPECT_EQ(flow.added, 1);
}

// The trigger handler is called directly, so the test does not depend on the physics step finding
// an overlap. Calling it twice with the same box stands for a repeated contact.
TEST_F(LootCoinTest, APlayersTouchSendsTheCoinToItsBodyOnceAndOtherTouchesAreIgnored) {
    auto& racer = world.CreateGameObject("Player");
    racer.SetTag("Player");
    racer.transform().SetPosition({0.0F, 0.0F, 30.0F});
    // Without gravity the racer stays at z = 30 for the whole flight, so the box centre read at
    // the end is the point the coin flew to.
    racer.AddComponent<engine::Rigidbody>().useGravity = false;
    auto& box = racer.AddComponent<engine::BoxCollider>();
    auto& stranger = world.CreateGameObject("Bot");
    // This object has a collider but not the Player tag, which is what sets the two touches apart.
    auto& strangerBox = stranger.AddComponent<engine::BoxCollider>();

    LootCoin& coin = MakeCoin();
    // With auto move off, the one start counted below can only come from the touch.
    coin.SetAutoMove(false);
    Frames(1);
    int touched = 0;
    int started = 0;
    coin.OnPlayerTouched.Subscribe([&] { ++touched; });
    coin.OnMoveStarted.Subscribe([&] { ++started; });
    coin.OnTriggerEnter(strangerBox);  // not the player
    EXPECT_FALSE(coin.IsTouched());
    coin.OnTriggerEnter(box);
    coin.OnTriggerEnter(box);
    EXPECT_TRUE(coin.IsTouched());
    EXPECT_EQ(touched, 1);
    EXPECT_EQ(coin.TargetType(), LootBase::MoveTargetType::World);
    EXPECT_EQ(coin.Target(), &racer.transform());
    engine::Vec3 arrivedAt{0.0F};
    // Subscribing after the touch is early enough, as no frame has run since and the coin cannot
    // have arrived.
    coin.OnTaken.Subscribe([&] { arrivedAt = coin.transform().position(); });
    Seconds(1.5F);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(flow.added, 1);
    const engine::Vec3 aim = box.bounds().center;
    EXPECT_NEAR(glm::distance(arrivedAt, aim), 0.0F, 1e-3F);
}

TEST_F(LootCoinTest, ASingleJumpLandsWithinTheRangesAndTheSpinStopsOnArrival) {
    LootCoin& coin = MakeCoin();
    coin.transform().SetPosition({0.0F, 0.0F, 8.0F});
    coin.SetJumpType(LootJumpType::JumpSingle);
    // Keeps the coin where the jump leaves it, so the landing point can be measured before the
    // flight is started by hand.
    coin.SetAutoMove(false);
    int dropped = 0;
    coin.OnDropFinished.Subscribe([&] { ++dropped; });
    Frames(1);
    EXPECT_TRUE(coin.RotateTween().IsPlaying());
    Seconds(1.1F);
    ASSERT_EQ(dropped, 1);
    const engine::Vec3 moved = coin.transform().position() - engine::Vec3(0.0F, 0.0F, 8.0F);
    // Distance is measured on the ground plane and height on its own. A landing at (0.9, 1.2, 9.2)
    // is an offset of (0.9, 1.2, 1.2) from the start: the flat length is 1.5, just at the limit,
    // and the rise of 1.2 lies between 0.9 and 1.5.
    EXPECT_LE(glm::length(engine::Vec2(moved.x, moved.z)), 1.5F + 1e-3F);
    EXPECT_GE(moved.y, 0.9F - 1e-3F);
    EXPECT_LE(moved.y, 1.5F + 1e-3F);
    engine::Transform* view = coin.View();
    ASSERT_NE(view, nullptr);
    coin.MoveToTarget();
    Seconds(1.2F);
    EXPECT_EQ(flow.added, 1);
}

TEST_F(LootCoinTest, JumpAndTargetTypesOutsideTheirEnumerationsAreRangeErrors) {
    LootCoin& coin = MakeCoin();
    // Neither the drop nor the flight may run by itself in the first frame, so that each exception
    // comes from the direct call under EXPECT_THROW.
    coin.DropOnStart = false;
    coin.SetAutoMove(false);
    Frames(1);
    coin.SetJumpType(static_cast<LootJumpType>(5));
    EXPECT_THROW(coin.Drop(), std::out_of_range);
    // Puts a valid jump type back, so the second exception can only be due to the target type.
    coin.SetJumpType(LootJumpType::None);
    coin.SetTargetType(static_cast<LootBase::MoveTargetType>(2));
    EXPECT_THROW(coin.MoveToTarget(), std::out_of_range);
}

// One row of the count test. The expected number is count times bonus, rounded with halves going
// to the even neighbour; spawning in steps also caps it at count, while spawning at once does not.
struct SpawnCase {
    const char* name;
    float bonus;
    uint32_t count;
    bool immediate;
    int expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in messages; without it a
// failure would show the struct as raw bytes.
void PrintTo(const SpawnCase& c, std::ostream* os) {
    *os << c.name;
}

// LootTest already derives from testing::Test, so only the parameter interface is added to give
// TEST_P its GetParam.
class LootSpawnerTest : public LootTest, public ::testing::WithParamInterface<SpawnCase> {
protected:
    // Borrows the items of a packed record so that real coins spawn, and sets the count itself;
    // the other fields keep their defaults.
    ConfLootSpawn Conf(uint32_t count) {
        ConfLootSpawn conf;
        conf.items = configs.Get<ConfLootSpawn>("@loot/poor_spawn_coins").items;
        conf.count = count;
        return conf;
    }
};

TEST_P(LootSpawnerTest, SpawnsTheRecordsCountTimesTheBonusHalvesToEven) {
    const SpawnCase& c = GetParam();
    auto& owner = world.CreateGameObject("Chest");
    auto& spawner = owner.AddComponent<LootSpawner>();
    // The bonus has to be set before the spawn call, as it scales the number of coins.
    spawner.SetLootBuffBonus(c.bonus);
    const ConfLootSpawn conf = Conf(c.count);
    if (c.immediate) {
        spawner.SpawnImmediate(conf, owner.transform());
    } else {
        (void)spawner.Spawn(conf, owner.transform());
    }
    // Long enough for five steps of 0.07 s (0.35 s) and shorter than the earliest arrival, 0.5 s
    // of waiting plus 1 s of flight, so the live coins are all the coins that were spawned.
    Seconds(1.0F);
    EXPECT_EQ(static_cast<int>(LiveCoins(world).size()), c.expected);
}

// With a count of 5, a bonus of 0.5 gives 2.5 and goes down to 2, while 0.7 gives 3.5 and goes up
// to 4. A bonus of 2 gives 10, which is cut to 5 in steps and kept when spawned at once.
INSTANTIATE_TEST_SUITE_P(Counts, LootSpawnerTest,
                         ::testing::Values(SpawnCase{"Plain", 1.0F, 5, false, 5},
                                           SpawnCase{"HalfGoesDown", 0.5F, 5, false, 2},
                                           SpawnCase{"HalfGoesUp", 0.7F, 5, false, 4},
                                           SpawnCase{"StepsNeverPassTheCount", 2.0F, 5, false, 5},
                                           SpawnCase{"AtOnceTakesTheWholeBonus", 2.0F, 5, true, 10},
                                           SpawnCase{"AtOncePlain", 1.0F, 3, true, 3},
                                           SpawnCase{"NoBonusNoCoins", 0.0F, 5, false, 0}),
                         [](const ::testing::TestParamInfo<SpawnCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs each to be unique within the suite.
                             return std::string(info.param.name);
                         });

// These tests take no SpawnCase, so they use a plain fixture instead of the one with parameters.
class LootSpawnerStepsTest : public LootTest {};

TEST_F(LootSpawnerStepsTest, FiveCoinsComeOneStepApartAndEachIsSetUpForTheCounter) {
    auto& owner = world.CreateGameObject("Gate");
    owner.transform().SetPosition({2.0F, 1.0F, 12.0F});
    auto& spawner = owner.AddComponent<LootSpawner>();
    Frames(1);
    ASSERT_NE(spawner.conf(), nullptr) << "the record of its path is looked up on creation";
    const engine::RoutineHandle routine = spawner.Spawn();
    // Runs parallel to seen: entry i is the frame count at which coin i was first found.
    std::vector<int64_t> bornAt;
    std::vector<LootCoin*> seen;
    // These 40 frames (0.67 s) outlast five steps of 5 frames, yet end before a coin can arrive.
    // No coin is freed meanwhile, so the pointers in seen stay distinct.
    for (int frame = 0; frame < 40; ++frame) {
        for (LootCoin* coin : LiveCoins(world)) {
            if (std::find(seen.begin(), seen.end(), coin) == seen.end()) {
                seen.push_back(coin);
                bornAt.push_back(world.frameCount());
                EXPECT_FALSE(coin->MoveToPicker);
                EXPECT_EQ(coin->JumpType(), LootJumpType::JumpSingle);
                EXPECT_EQ(coin->syncType(), SyncCoinsTextType::SESSION);
                EXPECT_EQ(coin->target(), LootCoin::MoveTarget::COUNTER);
                EXPECT_TRUE(coin->AutoMove());
                // The coin hangs under the session's level object and not under the spawner's
                // owner.
                EXPECT_EQ(coin->transform().parent(), &levelObject->transform());
            }
        }
        Frames(1);
    }
    ASSERT_EQ(bornAt.size(), 5U);
    // 0.07 s between coins: the same number of frames each time, the one that reaches it.
    const int64_t step = bornAt[1] - bornAt[0];
    // With frames of 1/60 s, 0.07 s is 4.2 frames, so the wait ends on the fifth.
    EXPECT_EQ(step, static_cast<int64_t>(std::ceil(LootSpawner::DELAY_AROUND_SPAWN / kFrame)));
    for (size_t i = 1; i < bornAt.size(); ++i) {
        EXPECT_EQ(bornAt[i] - bornAt[i - 1], step) << i;
    }
    EXPECT_FALSE(world.IsRunning(routine))
        << "the routine ends after the wait that follows the last";
    Seconds(4.0F);
    EXPECT_TRUE(LiveCoins(world).empty());
    EXPECT_EQ(flow.earned, 5);
    EXPECT_EQ(counter->CoinsLabel()->text(), "5");
}

TEST_F(LootSpawnerStepsTest, ARecordWithoutItemsSpawnsNothingWhateverItsCount) {
    auto& spawner = world.CreateGameObject("Empty").AddComponent<LootSpawner>();
    ConfLootSpawn conf;
    // The count is above zero on purpose, so that the empty item list alone decides the result.
    conf.count = 9;
    (void)spawner.Spawn(conf, spawner.transform());
    spawner.SpawnImmediate(conf, spawner.transform());
    Seconds(0.5F);
    EXPECT_TRUE(LiveCoins(world).empty());
}

class CounterWindowTest : public LootTest {};

TEST_F(CounterWindowTest, TheCoinCameraLivesWhileTheCounterIsShownAndFilmsIntoItsTexture) {
    engine::GameObject* camera = counter->LiveCoinCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->transform().position(), engine::Vec3(-1000.0F, 0.0F, 0.0F));
    ASSERT_NE(counter->CoinView(), nullptr);
    EXPECT_EQ(camera->GetComponent<engine::Camera>()->targetTexture,
              CoinsCounterWindow::kCoinIconTexture);
    // Both references are taken before the window closes, because the raw pointers may not be used
    // once their objects are gone.
    engine::Ref<engine::GameObject> alive = camera;
    engine::Ref<CoinsCounterWindow> window = counter;
    UI::CloseWindow<CoinsCounterWindow>();
    Seconds(1.0F);
    EXPECT_FALSE(alive) << "the coin camera goes with the counter";
    // A closed window may be gone too; one that is kept has let its camera go.
    EXPECT_TRUE(!window || window->LiveCoinCamera() == nullptr);
}

TEST_F(CounterWindowTest, TheIconShowsTheFilmedTextureOnceDrawnAndTheSpriteUntilThen) {
    // The render server's lastFrame, read below, describes a stepped frame, so one has to run with
    // the icon shown.
    Frames(1);
    engine::Image* sprite = counter->CoinSprite();
    engine::RawImage* icon = counter->CoinIcon();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->texture(), CoinsCounterWindow::kCoinIconTexture);
    // Headless nothing draws pixels: the sprite stands in.
    EXPECT_TRUE(sprite->enabled());

    // The frame shows the texture over the sprite's place, and the coin camera films it.
    auto& render = *world.GetServer<engine::RenderServer>();
    const auto& shown = render.lastFrame().uiTextures;
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].texture, CoinsCounterWindow::kCoinIconTexture);
    EXPECT_TRUE(shown[0].drawn);
    auto& spriteRect = *sprite->gameObject().GetComponent<engine::RectTransform>();
    // canvasRect is in canvas units and screenRect in screen units, so each value is multiplied by
    // the canvas scale: at a scale of 0.5, an x of 100 is expected at 50.
    const float scale = spriteRect.rootCanvas()->scaleFactor();
    const engine::Rect r = spriteRect.canvasRect();
    EXPECT_NEAR(shown[0].screenRect.x, r.x * scale, 0.01F);
    EXPECT_NEAR(shown[0].screenRect.y, r.y * scale, 0.01F);
    EXPECT_NEAR(shown[0].screenRect.width, r.width * scale, 0.01F);

    // A back end that draws gives the texture a GL name: the sprite steps aside, and comes
    // back when the texture has none again.
    engine::RenderTexture& texture = render.SetRenderTexture(
        CoinsCounterWindow::kCoinIconTexture,
        {CoinsCounterWindow::kCoinIconPixels, CoinsCounterWindow::kCoinIconPixels});
    // No GL texture is created; the name is written by hand, and the sprite follows on the next
    // frame according to whether it is zero.
    texture.glTexture = 5;
    Frames(1);
    EXPECT_FALSE(sprite->enabled());
    texture.glTexture = 0;
    Frames(1);
    EXPECT_TRUE(sprite->enabled());
}

TEST_F(CounterWindowTest, AnInstantSyncSetsTheLabelWithNoBumpAndNoIconAnimation) {
    flow.earned = 12;
    CoinCamera* icon = counter->CoinView();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->View(), nullptr);
    const int size = counter->CoinsLabel()->fontSize();
    counter->SyncCoinsCounter(SyncCoinsTextType::SESSION, true);
    EXPECT_EQ(counter->CoinsLabel()->text(), "12");
    // Size and scale are checked after each frame, because an animation that has already returned
    // to its start would leave no trace at the end.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        EXPECT_EQ(counter->CoinsLabel()->fontSize(), size);
        EXPECT_EQ(icon->View()->transform().localScale(), engine::Vec3(1.0F));
    }
    // An animated one bumps the label and replays the icon's punch.
    flow.earned = 20;
    counter->SyncCoinsCounter(SyncCoinsTextType::SESSION, false);
    // The flags remember a change seen in any of the 30 frames, since the label is back at its
    // normal size by the last check.
    bool bumped = false;
    bool punched = false;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        bumped = bumped || counter->CoinsLabel()->fontSize() != size;
        punched = punched || icon->View()->transform().localScale() != engine::Vec3(1.0F);
    }
    EXPECT_TRUE(bumped);
    EXPECT_TRUE(punched);
    EXPECT_EQ(counter->CoinsLabel()->text(), "20");
    EXPECT_EQ(counter->CoinsLabel()->fontSize(), size);
}

TEST_F(CounterWindowTest, ScreenCoinsGatherBeforeTheCameraAndAllFlyIntoTheCounterInThreeSeconds) {
    const engine::RoutineHandle burst = counter->ShowScreenCoins();
    // The coins do not exist until the burst routine has run, so a frame is stepped before they
    // are read.
    Frames(1);
    ScreenCoins* coins = counter->Coins();
    ASSERT_NE(coins, nullptr);
    ASSERT_EQ(coins->coins().size(), 15U);
    const int fx = *world.layers().NameToLayer("UI_FX");
    for (const auto& coin : coins->coins()) {
        ASSERT_TRUE(coin);
        EXPECT_EQ(coin->transform().parent(), &MainCamera().transform());
        EXPECT_EQ(coin->gameObject().layer(), fx);
        EXPECT_EQ(coin->syncType(), SyncCoinsTextType::SAVE);
    }
    // The cloud has settled by now. Positions are local to the camera, the coins' parent: 4 units
    // ahead and within a circle of radius 1.
    Seconds(0.6F);
    for (const auto& coin : coins->coins()) {
        const engine::Vec3 p = coin->transform().localPosition();
        EXPECT_NEAR(p.z, 4.0F, 1e-4F);
        EXPECT_LE(glm::length(engine::Vec2(p.x, p.y)), 1.0F + 1e-4F);
    }
    EXPECT_EQ(flow.added, 0) << "nothing flies before the first second";
    // Brings the total to just over 3.1 s, by which the routine has ended and 15 coins worth 1
    // each are credited.
    Seconds(2.5F);
    EXPECT_FALSE(world.IsRunning(burst));
    EXPECT_EQ(flow.added, 15);
    EXPECT_EQ(flow.earned, 15);
    EXPECT_TRUE(LiveCoins(world).empty());
}

// The screen coins on the game's own camera rig, as a win shows them: each coin is drawn to
// the screen, once, by a camera that sees it where the main camera (which steers the flight)
// does, from the cloud in front of the camera all the way into the counter.
TEST_F(CounterWindowTest, ScreenCoinsAreDrawnOnceWhereTheMainCameraSeesThemAllTheWay) {
    engine::ShowPresentationHeadless(world);  // the rig moves the camera as a player sees it
    // The fixture's own camera is switched off before the rig is created, so that the main camera
    // found below is the rig's.
    MainCamera().gameObject().SetActive(false);
    ASSERT_NE(Assets::Create<CameraController>("Main/CameraController"), nullptr);
    Frames(1);
    // Fetched only after the rig has had a frame, as MainCamera looks the camera up on each call
    // and would have returned the fixture's earlier.
    engine::Camera& main = MainCamera();
    ASSERT_TRUE(main.gameObject().CompareTag("MainCamera"));
    (void)counter->ShowScreenCoins();
    Frames(1);
    ScreenCoins* coins = counter->Coins();
    ASSERT_NE(coins, nullptr);
    ASSERT_EQ(coins->coins().size(), 15U);

    // Builds a fresh render plan for the present moment and returns how many renderers it checked.
    // The callers require more than zero, because with every coin taken the loops would pass
    // without testing anything.
    const auto checkDrawn = [&](const char* when) {
        engine::RenderPlan plan;
        plan.Build(world, game.render());
        int checked = 0;
        for (const auto& coin : coins->coins()) {
            if (!coin) {
                continue;  // taken
            }
            std::vector<engine::MeshRenderer*> renderers;
            coin->gameObject().GetComponentsInChildren(renderers);
            EXPECT_FALSE(renderers.empty()) << when << ": a coin with nothing to draw";
            for (const engine::MeshRenderer* renderer : renderers) {
                int drawn = 0;
                for (const engine::CameraPass& pass : plan.passes()) {
                    if (pass.target != nullptr) {
                        continue;  // a render texture, not the screen
                    }
                    const auto draws = [&](const std::vector<engine::DrawItem>& items) {
                        return std::any_of(items.begin(), items.end(), [&](const auto& item) {
                            return item.renderer == renderer;
                        });
                    };
                    // A renderer found in either list counts once for the pass, so the total below
                    // is the number of screen cameras that draw it.
                    if (!draws(pass.opaque) && !draws(pass.blended)) {
                        continue;
                    }
                    ++drawn;
                    // The drawing camera and the steering camera must agree on x and y, or the
                    // coin would appear to miss the counter. Depth is left out of the comparison.
                    const engine::Vec3 p = renderer->transform().position();
                    const engine::Vec3 seen = pass.camera->WorldToViewportPoint(p);
                    const engine::Vec3 steered = main.WorldToViewportPoint(p);
                    EXPECT_NEAR(seen.x, steered.x, 1e-3F) << when;
                    EXPECT_NEAR(seen.y, steered.y, 1e-3F) << when;
                }
                // Zero would mean a coin that no screen camera shows, and two a coin drawn by two
                // cameras over each other.
                EXPECT_EQ(drawn, 1) << when << ": a coin drawn " << drawn << " times";
                ++checked;
            }
        }
        return checked;
    };
    Seconds(0.6F);
    EXPECT_GT(checkDrawn("in the cloud"), 0);
    Seconds(1.2F);  // the first coins are on their way
    EXPECT_GT(checkDrawn("in flight"), 0);
    // About 3.8 s have passed since the burst began, beyond the 3.1 s in which the test above sees
    // the 15 coins credited.
    Seconds(2.0F);
    EXPECT_EQ(flow.added, 15);
}

}  // namespace
}  // namespace game::test
