// Platform input to game input: the mouse and the first finger drive the UI's pointer (pixels
// from the lower left), keys and pad buttons become game actions raised in the input stage.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/GameInput.h"
#include "engine/input/SdlInputMapper.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiServer.h"

namespace engine::test {
namespace {

// A high-density window: 270 x 480 in window coordinates, 540 x 960 pixels.
const WindowMetrics kWindow{270, 480, 540, 960};

// SDL sets repeat to non-zero for the key-down events it sends while a key is held, so 0 stands
// for the first press.
SDL_Event Key(SDL_Keycode key, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// Motion and button data share storage in the SDL_Event union, so only the member that belongs to
// the type is filled. Positions are window coordinates counted from the top left, not pixels.
SDL_Event Mouse(uint32_t type, int x, int y, uint32_t which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards,
// unlike the mouse's window coordinates.
SDL_Event Finger(uint32_t type, int64_t id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Button(uint8_t button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}

// An empty action means the event must map to nothing. The name becomes part of the test's name,
// so it has to be unique and made of letters and digits.
struct ActionCase {
    const char* name;
    SDL_Event event;
    std::optional<GameAction> action;
};

// The repeated key is Space, which gives Confirm when pressed once, so the repeat flag alone
// accounts for the different outcome.
std::vector<ActionCase> ActionCases() {
    return {
        {"Key1", Key(SDLK_1), GameAction::Choice1},
        {"Key2", Key(SDLK_2), GameAction::Choice2},
        {"Key3", Key(SDLK_3), GameAction::Choice3},
        {"Space", Key(SDLK_SPACE), GameAction::Confirm},
        {"Enter", Key(SDLK_RETURN), GameAction::Confirm},
        {"Escape", Key(SDLK_ESCAPE), GameAction::Back},
        {"KeyRepeatIgnored", Key(SDLK_SPACE, 1), std::nullopt},
        {"OtherKeyIgnored", Key(SDLK_q), std::nullopt},
        {"PadA", Button(SDL_CONTROLLER_BUTTON_A), GameAction::Confirm},
        {"PadB", Button(SDL_CONTROLLER_BUTTON_B), GameAction::Back},
        {"PadX", Button(SDL_CONTROLLER_BUTTON_X), GameAction::Choice1},
        {"PadY", Button(SDL_CONTROLLER_BUTTON_Y), GameAction::Choice2},
        {"PadRightShoulder", Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), GameAction::Choice3},
    };
}

class ActionMappingTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionMappingTest, KeysAndPadButtonsBecomeGameActions) {
    // A new mapper for each case keeps one event's outcome from depending on those before it.
    SdlInputMapper mapper;
    const MappedInput m = mapper.Map(GetParam().event, kWindow);
    // The kind is asserted first, since the action field means something only for an Action.
    if (GetParam().action) {
        ASSERT_EQ(m.kind, MappedInput::Kind::Action);
        EXPECT_EQ(m.action, *GetParam().action) << GameActionName(m.action);
    } else {
        EXPECT_EQ(m.kind, MappedInput::Kind::None);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ActionMappingTest, ::testing::ValuesIn(ActionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// One mapper serves the whole test because it remembers which finger it follows; the finger events
// below depend on their order.
TEST(PointerMappingTest, MouseAndFirstFingerBecomeThePointerInPixelsFromTheLowerLeft) {
    SdlInputMapper mapper;
    MappedInput m = mapper.Map(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), kWindow);
    ASSERT_EQ(m.kind, MappedInput::Kind::Pointer);
    EXPECT_EQ(m.pointer.action, PointerAction::Down);
    // The window has two pixels per coordinate (540 / 270), so x is 10 * 2 = 20. The y axis is
    // turned over: 960 - 20 * 2 = 920.
    EXPECT_EQ(m.pointer.position, (Vec2{20.0F, 920.0F}));
    m = mapper.Map(Mouse(SDL_MOUSEMOTION, 100, 0), kWindow);
    EXPECT_EQ(m.pointer.action, PointerAction::Move);
    // Window y 0 is the top edge, which is the full height of 960 when counted from below.
    EXPECT_EQ(m.pointer.position, (Vec2{200.0F, 960.0F}));
    // The mouse events SDL makes up from a touch would count a tap twice.
    EXPECT_EQ(mapper.Map(Mouse(SDL_MOUSEBUTTONUP, 5, 5, SDL_TOUCH_MOUSEID), kWindow).kind,
              MappedInput::Kind::None);

    m = mapper.Map(Finger(SDL_FINGERDOWN, 7, 0.25F, 0.75F), kWindow);
    ASSERT_EQ(m.kind, MappedInput::Kind::Pointer);
    // Fractions scale straight to pixels: 0.25 * 540 = 135, and (1 - 0.75) * 960 = 240.
    EXPECT_EQ(m.pointer.position, (Vec2{135.0F, 240.0F}));
    // A second finger is not followed while the first is down.
    EXPECT_EQ(mapper.Map(Finger(SDL_FINGERDOWN, 8, 0.5F, 0.5F), kWindow).kind,
              MappedInput::Kind::None);
    // The second finger's release has to be dropped as well, or the UI would see the pointer go up
    // while finger 7 is still down.
    EXPECT_EQ(mapper.Map(Finger(SDL_FINGERUP, 8, 0.5F, 0.5F), kWindow).kind,
              MappedInput::Kind::None);
    m = mapper.Map(Finger(SDL_FINGERUP, 7, 0.5F, 0.5F), kWindow);
    EXPECT_EQ(m.pointer.action, PointerAction::Up);
    // Once it is up, the next finger takes over.
    EXPECT_EQ(mapper.Map(Finger(SDL_FINGERDOWN, 8, 0.5F, 0.5F), kWindow).kind,
              MappedInput::Kind::Pointer);
}

// Records clicks on its object.
class ClickCounter : public Component, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// Follows the whole path: SDL's queue, then the mapper's Deliver, then the servers found in the
// world, whose handlers run only when the world steps.
TEST(InputDeliveryTest, PushedSdlEventsReachTheUiAndTheGameInputInTheInputStage) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    World world;
    world.CreateScene("test");
    auto& ui = world.AddServer(std::make_unique<UiServer>(world));
    // The screen has the pixel size of kWindow, so the mapper's pixel positions and the UI's
    // coordinates agree.
    ui.SetScreen({540, 960, Rect{0, 0, 540, 960}});
    auto& input = world.AddServer(std::make_unique<GameInput>());
    GameObject& root = world.CreateGameObject("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<RectTransform>();
    GameObject& button = world.CreateGameObject("Button", &root.transform());
    button.AddComponent<RectTransform>().SetSizeDelta({400, 400});
    button.AddComponent<Image>();
    auto& counter = button.AddComponent<ClickCounter>();
    std::vector<GameAction> actions;
    // The subscription lasts as long as its handle, so it must be kept in a variable. Declared
    // after the vector, it is destroyed first, and the lambda never holds a reference to a dead
    // vector.
    const auto sub = input.OnAction.SubscribeScoped([&](GameAction a) { actions.push_back(a); });

    // A click at the window's centre (135, 240 in window coordinates), then two keys.
    SDL_Event events[] = {Mouse(SDL_MOUSEBUTTONDOWN, 135, 240), Mouse(SDL_MOUSEBUTTONUP, 135, 240),
                          Key(SDLK_3), Key(SDLK_ESCAPE)};
    // The click becomes pixel (135 * 2, 960 - 240 * 2) = (270, 480), the middle of the 540 x 960
    // screen. SDL_PushEvent copies the event and returns 1 only if it was queued; 0 means a filter
    // dropped it.
    for (SDL_Event& e : events) {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    SdlInputMapper mapper;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        mapper.Deliver(e, kWindow, world);
    }
    // Delivery alone must not run any handler: clicks and actions wait for the step, so game code
    // sees them at a fixed point of the frame.
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_TRUE(actions.empty());
    // A single step is enough although press and release arrived together; a tap shorter than a
    // frame still counts as a click.
    world.Step(1.0F / 60);
    EXPECT_EQ(counter.clicks, 1);
    // The actions come in the order in which the keys were pressed.
    EXPECT_EQ(actions, (std::vector<GameAction>{GameAction::Choice3, GameAction::Back}));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace engine::test
