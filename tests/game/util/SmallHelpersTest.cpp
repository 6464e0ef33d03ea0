/*
 * Small helpers are tested here one group at a time: canvas coordinates, a transform setter, item
 * ids, the shared scratch buffers, value wrappers and the debug overlay. The canvas tests start
 * from plain sizes, then use a live canvas, then a camera, each resting on the mapping checked
 * before it. The buffer tests work on state shared by the whole program, so they avoid assuming
 * fresh sizes and follow the fixed turn in which Get hands the buffers out.
 */
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiServer.h"
#include "game/base/NullReferenceError.h"
#include "game/core/GameWorld.h"
#include "game/util/CanvasExtensions.h"
#include "game/util/EnumHelper.h"
#include "game/util/LogGUI.h"
#include "game/util/TempBuffer.h"
#include "game/util/TransformExtensions.h"
#include "game/util/ValueWrapper.h"

namespace game {
namespace {

TEST(CanvasExtensionsTest, ViewportAndScreenPointsRelativeToTheCanvasCentre) {
    const engine::Vec2 canvas{1080.0F, 1920.0F};
    struct Case {
        engine::Vec3 viewport;
        engine::Vec3 expected;
    };
    // The centre of the viewport becomes the origin: (0.75 - 0.5) * 1080 = 270 and (0.25 - 0.5) *
    // 1920 = -480. Depth is dropped, so 7 turns into 0.
    const Case cases[] = {
        {{0.5F, 0.5F, 7.0F}, {0.0F, 0.0F, 0.0F}},
        {{0.0F, 0.0F, 0.0F}, {-540.0F, -960.0F, 0.0F}},
        {{1.0F, 1.0F, 0.0F}, {540.0F, 960.0F, 0.0F}},
        {{0.75F, 0.25F, 0.0F}, {270.0F, -480.0F, 0.0F}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanvasExtensions::ViewportToCanvasPosition(canvas, c.viewport), c.expected);
    }
    // A 540x960 pixel screen: pixel (405, 240) is viewport (0.75, 0.25).
    EXPECT_EQ(CanvasExtensions::ScreenToCanvasPosition(canvas, {405.0F, 240.0F, 3.0F}, 540, 960),
              engine::Vec3(270.0F, -480.0F, 0.0F));
    EXPECT_THROW(CanvasExtensions::ScreenToCanvasPosition(canvas, {1, 1, 0}, 0, 960),
                 std::invalid_argument);
    EXPECT_THROW(CanvasExtensions::ScreenToCanvasPosition(canvas, {1, 1, 0}, 540, -1),
                 std::invalid_argument);
}

TEST(CanvasExtensionsTest, ALiveCanvasUsesItsOwnRectangleAndScreen) {
    game::GameWorld game{game::GameWorldOptions{}};
    engine::World& world = game.world();
    engine::UiServer& ui = game.ui();
    // Twice the reference resolution: the canvas stays 1080x1920 units over 2160x3840 pixels.
    ui.SetScreen({2160, 3840, engine::Rect{0, 0, 2160, 3840}});
    engine::GameObject& object = world.CreateGameObject("Canvas");
    engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
    EXPECT_EQ(CanvasExtensions::ViewportToCanvasPosition(canvas, {0.75F, 0.25F, 0.0F}),
              engine::Vec3(270.0F, -480.0F, 0.0F));
    // Pixels are taken relative to the live screen, 1620 / 2160 = 0.75 and 960 / 3840 = 0.25, so
    // the result matches the viewport call above.
    EXPECT_EQ(CanvasExtensions::ScreenToCanvasPosition(canvas, {1620.0F, 960.0F, 0.0F}),
              engine::Vec3(270.0F, -480.0F, 0.0F));
}

TEST(CanvasExtensionsTest, AWorldPointLandsWhereTheCameraSeesIt) {
    game::GameWorld game{game::GameWorldOptions{}};  // a 1080x1920 screen, canvas units alike
    engine::World& world = game.world();
    engine::Canvas& canvas = world.CreateGameObject("Canvas").AddComponent<engine::Canvas>();
    EXPECT_THROW(CanvasExtensions::WorldToCanvasPosition(canvas, {0.0F, 0.0F, 10.0F}),
                 game::NullReferenceError);

    engine::GameObject& object = world.CreateGameObject("Camera");
    object.SetTag("MainCamera");
    engine::Camera& main = object.AddComponent<engine::Camera>();
    main.fieldOfView = 90.0F;  // at distance 10 the view reaches 10 up and 5.625 across
    EXPECT_EQ(CanvasExtensions::WorldToCanvasPosition(canvas, {0.0F, 0.0F, 10.0F}),
              engine::Vec3(0.0F));
    // Half of 5.625 across and half of 10 up put the point at viewport (0.75, 0.75), which is 0.25
    // * 1080 = 270 and 0.25 * 1920 = 480. The tolerance allows for float rounding in the
    // projection.
    const engine::Vec3 p = CanvasExtensions::WorldToCanvasPosition(canvas, {2.8125F, 5.0F, 10.0F});
    EXPECT_NEAR(p.x, 270.0F, 1e-2F);
    EXPECT_NEAR(p.y, 480.0F, 1e-2F);
    EXPECT_EQ(p.z, 0.0F);

    // A camera given wins over the main one.
    engine::Camera& side = world.CreateGameObject("Side").AddComponent<engine::Camera>();
    // Turned by 90 degrees at x = -10, the side camera looks along +x with the point (0, 0, 10)
    // straight ahead at distance 10.
    side.transform().SetPosition({-10.0F, 0.0F, 10.0F});
    side.transform().SetEulerAngles({0.0F, 90.0F, 0.0F});
    EXPECT_NEAR(CanvasExtensions::WorldToCanvasPosition(canvas, {0.0F, 0.0F, 10.0F}, &side).x, 0.0F,
                1e-2F);
    EXPECT_NEAR(CanvasExtensions::WorldToCanvasPosition(canvas, {0.0F, 0.0F, 10.0F}).x, 0.0F,
                1e-2F);
    // This point tells the cameras apart: it lies on the side camera's axis and gives 0, while the
    // main camera would give 270.
    EXPECT_NEAR(CanvasExtensions::WorldToCanvasPosition(canvas, {2.8125F, 0.0F, 10.0F}, &side).x,
                0.0F, 1e-2F);
}

TEST(TransformExtensionsTest, SetLocalPositionYKeepsXAndZ) {
    engine::World world;
    engine::GameObject& object = world.CreateGameObject("Coin");
    object.transform().SetLocalPosition({1.0F, 2.0F, 3.0F});
    TransformExtensions::SetLocalPositionY(object.transform(), -4.5F);
    EXPECT_EQ(object.transform().localPosition(), engine::Vec3(1.0F, -4.5F, 3.0F));
}

TEST(EnumHelperTest, ConsumableItemIds) {
    struct Case {
        EnumConsumable type;
        uint32_t id;
    };
    const Case cases[] = {
        {EnumConsumable::COIN, 166039439U},
        {EnumConsumable::KEY, 49554996U},
        {static_cast<EnumConsumable>(2), 0U},
        {static_cast<EnumConsumable>(-1), 0U},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnumHelper::IdFromConsumableType(c.type), c.id);
        EXPECT_EQ(EnumExtensions::GetItemID(c.type), c.id);
    }
}

// The largest of the three buffers; they are shared by the whole program.
size_t LargestTempBuffer() {
    size_t largest = 0;
    // One full round of Get visits each buffer once and leaves the turn where it was.
    for (size_t i = 0; i < TempBuffer::kBufferCount; ++i) {
        largest = std::max(largest, TempBuffer::Get().size());
    }
    return largest;
}

TEST(TempBufferTest, GrownBufferComesBackOnTheThirdGetStillGrown) {
    // 600 bytes in a fresh program, where every buffer starts at 512.
    const size_t size = std::max<size_t>(600, LargestTempBuffer() + 88);
    // Asking for 88 more than the largest forces growth whichever buffer is next, even when other
    // tests have grown them already.
    std::vector<uint8_t>& big = TempBuffer::Get(static_cast<int>(size));
    EXPECT_EQ(big.size(), size);
    EXPECT_GE(TempBuffer::StatsMaxBuf(), static_cast<int>(size));
    big[size - 1] = 0x5A;

    std::vector<uint8_t>& second = TempBuffer::Get();
    std::vector<uint8_t>& third = TempBuffer::Get(10);
    EXPECT_NE(&second, &big);
    EXPECT_NE(&third, &big);
    EXPECT_NE(&second, &third);
    EXPECT_GE(third.size(), 10U);

    // Two calls have gone to the other buffers, so the turn is back at big, and the smaller
    // request must leave its size alone.
    std::vector<uint8_t>& again = TempBuffer::Get(100);
    EXPECT_EQ(&again, &big);
    EXPECT_EQ(again.size(), size);     // never shrinks
    EXPECT_EQ(again[size - 1], 0x5A);  // and keeps its contents
}

TEST(TempBufferTest, GrowingKeepsContentsAtTheFront) {
    std::vector<uint8_t>& buf = TempBuffer::Get();
    const size_t old = buf.size();
    buf[0] = 0x11;
    buf[old - 1] = 0x22;
    TempBuffer::Get();
    TempBuffer::Get();
    // The reference buf stays usable after growth because the vector object is the same; pointers
    // into its bytes may not survive.
    std::vector<uint8_t>& grown = TempBuffer::Get(static_cast<int>(old + 1000));
    ASSERT_EQ(&grown, &buf);
    EXPECT_EQ(grown.size(), old + 1000);
    EXPECT_EQ(grown[0], 0x11);
    EXPECT_EQ(grown[old - 1], 0x22);
    EXPECT_GE(TempBuffer::StatsMaxBuf(), static_cast<int>(old + 1000));
}

TEST(TempBufferTest, CleanupZeroesAndNegativeSizesAreRefused) {
    std::vector<uint8_t>& buf = TempBuffer::Get(16);
    buf[3] = 9;
    // Cleanup writes zeros over bytes already handed out, so it must not run while a buffer's
    // contents are still needed.
    TempBuffer::Cleanup();
    EXPECT_EQ(buf[3], 0);
    EXPECT_THROW(TempBuffer::Get(-1), std::out_of_range);
}

TEST(TempStringBufferTest, TwoBuffersInTurnEachEmptied) {
    std::string& a = TempStringBuffer::Get();
    a = "left over";
    std::string& b = TempStringBuffer::Get();
    EXPECT_NE(&a, &b);
    // With two buffers the third call reuses the first and empties it, so a text is good only
    // until the second call after its own.
    std::string& c = TempStringBuffer::Get();
    EXPECT_EQ(&c, &a);
    EXPECT_EQ(c, "");

    EXPECT_EQ(TempStringBuffer::Concat("a", "b"), "ab");
    EXPECT_EQ(TempStringBuffer::Concat("a", "", "c"), "ac");
    EXPECT_EQ(TempStringBuffer::Concat("1", "2", "3", "4"), "1234");
}

TEST(ValueWrapperTest, ReadsAndWritesThroughItsFunctions) {
    int field = 3;
    ValueWrapper<int> wrapper([&] { return field; }, [&](int v) { field = v; });
    EXPECT_EQ(wrapper.Value(), 3);
    wrapper.SetValue(8);
    EXPECT_EQ(field, 8);
    EXPECT_EQ(wrapper.Value(), 8);

    // Without a setter writing raises, and a default wrapper has no getter, so reading raises too.
    ValueWrapper<int> readOnly([&] { return field; });
    EXPECT_THROW(readOnly.SetValue(1), std::logic_error);
    EXPECT_THROW(ValueWrapper<int>{}.Value(), std::logic_error);
}

TEST(LogGUITest, OverlayShowsTextThenTrackedIntsThenFloatsReadLive) {
    engine::World world;
    LogGUI& gui = world.CreateGameObject("Overlay").AddComponent<LogGUI>();
    int coins = 5;
    float speed = 1.5F;
    gui.Log("fps ");
    gui.Log(60);
    // Speed is tracked first but listed last, since ints come before floats; the second level
    // takes the place of the first.
    gui.Track("speed", ValueWrapper<float>([&] { return speed; }));
    gui.Track("coins", ValueWrapper<int>([&] { return coins; }));
    gui.Track("level", ValueWrapper<int>([] { return 1; }));
    gui.Track("level", ValueWrapper<int>([] { return 2; }));  // replaces

    // Changed after tracking: the line must show 7 and not 5, which proves the value is read when
    // the lines are built.
    coins = 7;
    EXPECT_EQ(gui.OverlayLines(),
              (std::vector<std::string>{"fps 60", "coins 7", "level 2", "speed 1.5"}));
}

}  // namespace
}  // namespace game
