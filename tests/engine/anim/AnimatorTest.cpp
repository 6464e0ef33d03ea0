/*
 * Drives the animation state machine and the curve type through small worlds, checking state
 * changes, event delivery, parameter storage and errors. A test sets parameters, steps the world,
 * then reads the current state, its time and the events heard. Events are watched by two routes:
 * receiver components on the animator's object and subscribers to OnEvent. Within one update a
 * transition is tried first, and then the clock of whichever state is current advances, so a newly
 * entered state already carries that frame's time. Many of the numbers below depend on that order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace {

using engine::AnimatorParameterType;

// Records event names in the order they arrive, as owned strings, because a string_view need not
// outlive the call.
class Listener : public engine::Component, public engine::IAnimationEventReceiver {
public:
    std::vector<std::string> heard;
    bool hideOnComplete = false;
    void OnAnimationEvent(std::string_view name) override {
        heard.emplace_back(name);
        // Deactivating here happens inside the animator's own event dispatch, so the animator has
        // to cope with being switched off halfway through its update.
        if (hideOnComplete && name == "Done") {
            gameObject().SetActive(false);
        }
    }
};

// The shape of an animated window: open and close triggers, a side chosen by an int.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("test");
        engine::GameObject& o = world.CreateGameObject("Window");
        listener = &o.AddComponent<Listener>();
        animator = &o.AddComponent<engine::Animator>();
        // A transition lists from, to, trigger, int parameter and its value, bool parameter and
        // its value, then whether it waits for the state's end. An empty "from" matches whatever
        // state is current, and an empty parameter name asks for nothing. The first state listed,
        // Idle, is the one the machine starts in.
        animator->Configure({{"OpenTrigger", AnimatorParameterType::Trigger},
                             {"CloseTrigger", AnimatorParameterType::Trigger},
                             {"Animation", AnimatorParameterType::Int},
                             {"Fast", AnimatorParameterType::Bool}},
                            {{"Idle", 0, false, {}},
                             {"OpenLeft", 0.2F, false, {{0.0F, "OpenStarted"}}},
                             {"OpenRight", 0.2F, false, {}},
                             {"Shown", 0, false, {}},
                             {"Close", 0.25F, false, {{0.1F, "Half"}, {0.25F, "Done"}}},
                             {"Spin", 0.1F, true, {{0.05F, "Tick"}}}},
                            {{"", "OpenLeft", "OpenTrigger", "Animation", 2},
                             {"", "OpenRight", "OpenTrigger", "Animation", 3},
                             {"OpenLeft", "Shown", "", "", 0, "", true, true},
                             {"OpenRight", "Shown", "", "", 0, "", true, true},
                             {"", "Close", "CloseTrigger"},
                             {"Idle", "Spin", "", "", 0, "Fast", true}});
    }
    // The default of 0.05 s makes five frames cover Close's 0.25 s and puts "Half" at the second.
    void Frame(float dt = 0.05F) { world.Step(dt); }

    engine::World world;
    // Both pointers refer to components owned by objects in the world above, so they are valid
    // only while that world lives.
    engine::Animator* animator = nullptr;
    Listener* listener = nullptr;
};

TEST_F(AnimatorTest, TriggerAndIntPickTheStateAndExitTimeMovesOn) {
    animator->SetInteger("Animation", 3);
    animator->SetTrigger("OpenTrigger");
    Frame();
    EXPECT_EQ(animator->currentStateName(), "OpenRight");
    // Taking the transition uses the trigger up; otherwise the any-state move would restart
    // OpenRight on the next frame.
    EXPECT_FALSE(animator->IsTriggerSet(engine::Animator::StringToHash("OpenTrigger")));
    Frame(0.2F);
    // The entering frame left the clock at 0.05, and 0.2 more makes 0.25 against a duration of
    // 0.2, so the normalized time is held at 1. The state is still OpenRight because the exit
    // check ran before the clock advanced; the next frame moves on.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0F);
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Shown");
    // A trigger without a matching int takes no transition and stays set.
    animator->SetInteger("Animation", 7);
    animator->SetTrigger("OpenTrigger");
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Shown");
    EXPECT_TRUE(animator->IsTriggerSet(engine::Animator::StringToHash("OpenTrigger")));
}

TEST_F(AnimatorTest, EventsFireOnceWhenTheirTimeIsPassedAndReachReceivers) {
    std::vector<std::string> raised;
    animator->OnEvent.Subscribe([&](const std::string& e) { raised.push_back(e); });
    animator->SetInteger("Animation", 2);
    animator->SetTrigger("OpenTrigger");
    Frame();  // enters OpenLeft: its event at 0 fires in the entering frame
    animator->SetTrigger("CloseTrigger");
    // Close is entered on the first pass and reaches "Half" after 0.1 s and "Done" after 0.25 s.
    // The remaining passes run beyond its end, where a state that does not loop must not fire its
    // events again.
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"OpenStarted", "Half", "Done"}));
    // Subscribers and receiver components must see the same events in the same order.
    EXPECT_EQ(raised, listener->heard);
}

TEST_F(AnimatorTest, TriggerAgainRestartsTheStateAndAReceiverMayDeactivate) {
    listener->hideOnComplete = true;
    animator->SetTrigger("CloseTrigger");
    Frame(0.15F);  // past "Half"
    animator->SetTrigger("CloseTrigger");
    // Without a restart the clock would reach 0.3 and pass "Done" at 0.25. With it, the clock goes
    // back to 0 and up to 0.15, crossing only "Half". A trigger may re-enter the current state,
    // unlike a plain bool condition.
    Frame(0.15F);  // restarted: "Half" again, not "Done"
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Half", "Half"}));
    // Now no trigger is set, so 0.15 + 0.15 passes 0.25 and the listener deactivates the object
    // from within the event.
    Frame(0.15F);
    EXPECT_EQ(listener->heard.back(), "Done");
    EXPECT_FALSE(animator->gameObject().activeSelf());
    // Enabled again, the machine starts from its initial state.
    animator->gameObject().SetActive(true);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, LoopingStateWrapsAndFiresEachLoop) {
    animator->SetBool("Fast", true);
    Frame(0.035F);  // into Spin
    for (int i = 0; i < 4; ++i) {
        Frame(0.035F);  // 0.175 s in all: ticks at 0.05 and 0.15
    }
    EXPECT_EQ(std::count(listener->heard.begin(), listener->heard.end(), "Tick"), 2);
    // The state time is kept within one loop: 0.175 s into a 0.1 s state leaves about 0.075.
    EXPECT_LT(animator->currentStateTime(), 0.1F);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreErrors) {
    EXPECT_THROW(animator->SetTrigger("Nope"), std::invalid_argument);
    // The name exists but belongs to a trigger, so the kind has to be checked as well as the name.
    EXPECT_THROW(animator->SetInteger("OpenTrigger", 1), std::invalid_argument);
    EXPECT_THROW(animator->Play("Nowhere"), std::invalid_argument);
    EXPECT_FALSE(animator->HasParameter(engine::Animator::StringToHash("Nope")));
    EXPECT_TRUE(animator->HasParameter(engine::Animator::StringToHash("Animation")));
    // Being in a static_assert, this also requires StringToHash to be usable at compile time.
    static_assert(engine::Animator::StringToHash("OpenTrigger") !=
                  engine::Animator::StringToHash("CloseTrigger"));
}

// Bools and floats are set through their slot without the full lookup once the values are
// made: a slot holding a parameter of another kind must still be an error, not a write.
TEST_F(AnimatorTest, SettingABoolOrFloatOfAnotherKindIsAnErrorEvenOnceWarm) {
    // These first successful writes make the values, so the refused ones below meet slots already
    // in use.
    animator->SetBool("Fast", true);
    animator->SetInteger("Animation", 3);
    EXPECT_TRUE(animator->GetBool(engine::Animator::StringToHash("Fast")));
    EXPECT_THROW(animator->SetFloat("Fast", 1.0F), std::invalid_argument);
    EXPECT_THROW(animator->SetBool("Animation", false), std::invalid_argument);
    EXPECT_THROW(animator->SetFloat("Animation", 2.0F), std::invalid_argument);
    EXPECT_THROW(animator->SetBool("Nope", true), std::invalid_argument);
    // Reading both values back shows that the refused calls threw before storing anything.
    EXPECT_TRUE(animator->GetBool(engine::Animator::StringToHash("Fast")));
    EXPECT_EQ(animator->GetInteger(engine::Animator::StringToHash("Animation")), 3);
}

// Parameters are found through a slot table placed from the ids: more parameters than slots,
// ids that share bits, and a list replaced after use must each reach their own value.
TEST_F(AnimatorTest, EveryParameterKeepsItsOwnValueHoweverTheirIdsFall) {
    std::vector<engine::AnimatorParameter> many;
    for (int i = 0; i < 40; ++i) {
        many.push_back({"p" + std::to_string(i), AnimatorParameterType::Int});
    }
    animator->Configure(many, {{"Idle", 0, false, {}}}, {});
    for (int i = 0; i < 40; ++i) {
        // Multiples of 7 give each parameter a different value, from 0 to 273, so two that shared
        // storage would show up as a wrong number.
        animator->SetInteger("p" + std::to_string(i), i * 7);
    }
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(animator->GetInteger(engine::Animator::StringToHash("p" + std::to_string(i))),
                  i * 7)
            << "p" << i;
    }

    // A shorter list of other kinds, in the other order: what the old slots pointed at is gone.
    std::vector<engine::AnimatorParameter> few;
    // Reversing the order puts p9 first, so a name that survives from the old list moves to
    // another index as well as to another kind.
    for (int i = 9; i >= 0; --i) {
        few.push_back({"p" + std::to_string(i), AnimatorParameterType::Float});
    }
    animator->Configure(few, {{"Idle", 0, false, {}}}, {});
    for (int i = 0; i < 10; ++i) {
        animator->SetFloat("p" + std::to_string(i), static_cast<float>(i) + 0.5F);
    }
    for (int i = 0; i < 10; ++i) {
        const int id = engine::Animator::StringToHash("p" + std::to_string(i));
        // Exact comparison is fine here, as small numbers ending in .5 are represented exactly in
        // a float.
        EXPECT_EQ(animator->GetFloat(id), static_cast<float>(i) + 0.5F) << "p" << i;
        EXPECT_THROW(animator->GetInteger(id), std::invalid_argument) << "p" << i;
    }
    // p10 and p39 were in the first list only; finding either would mean that the lookup still
    // held entries from before the second Configure.
    EXPECT_FALSE(animator->HasParameter(engine::Animator::StringToHash("p10")));
    EXPECT_THROW(animator->SetInteger("p39", 1), std::invalid_argument);
}

TEST_F(AnimatorTest, EachStateTriesTheTransitionsThatLeaveItInListedOrder) {
    // The transitions of A, B and any state are deliberately interleaved, so sorting them out per
    // state must keep their relative order.
    animator->Configure({{"X", AnimatorParameterType::Bool},
                         {"Y", AnimatorParameterType::Bool},
                         {"T", AnimatorParameterType::Trigger}},
                        {{"A", 0, false, {}}, {"B", 0, false, {}}, {"C", 0, false, {}}},
                        {{"B", "C", "", "", 0, "X", true},
                         {"", "A", "T"},
                         {"A", "B", "", "", 0, "X", true},
                         {"", "B", "", "", 0, "Y", true}});
    animator->SetBool("X", true);
    animator->SetBool("Y", true);
    std::vector<std::string> visited;
    // X and Y both hold throughout, yet each update takes a single transition: A does not run
    // through B to C in one frame.
    for (int i = 0; i < 3; ++i) {
        Frame();
        visited.push_back(animator->currentStateName());
    }
    // A by its own transition (listed before the any-state one), B to C, C back to B.
    EXPECT_EQ(visited, (std::vector<std::string>{"B", "C", "B"}));
    // In B again the any-state move to B would only re-enter it: B keeps playing.
    animator->SetBool("X", false);
    Frame();
    Frame();
    EXPECT_EQ(animator->currentStateName(), "B");
    // The entering frame and the two after it give 3 × 0.05 = 0.15. Had Y restarted B each frame,
    // the clock would read 0.05.
    EXPECT_FLOAT_EQ(animator->currentStateTime(), 0.15F);
    animator->SetTrigger("T");
    Frame();
    EXPECT_EQ(animator->currentStateName(), "A");
}

// A machine with nothing left to do may skip checking its transitions until something changes.
// Each step here changes one thing, a bool, an int, a trigger, the state or the clock, and checks
// that the machine notices.
TEST_F(AnimatorTest, AMachineAtRestWakesForEveryChangeThatCanMoveIt) {
    const std::vector<engine::AnimatorParameter> parameters{
        {"Go", AnimatorParameterType::Bool},
        {"Level", AnimatorParameterType::Int},
        {"Hop", AnimatorParameterType::Trigger}};
    const std::vector<engine::AnimatorState> states{
        {"Idle", 0, false, {}}, {"Run", 0, false, {}}, {"Jump", 0.1F, false, {}}};
    animator->Configure(parameters, states,
                        {{"Idle", "Run", "", "", 0, "Go", true},
                         {"Run", "Idle", "", "Level", 2},
                         {"", "Jump", "Hop"},
                         {"Jump", "Idle", "", "", 0, "", true, true}});
    // Two frames with no condition holding let the machine settle in Idle before the first change.
    Frame();
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetBool("Go", true);
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Run");
    // The int must equal the transition's value, so 1 makes the machine look again without moving
    // it; only 2 does.
    animator->SetInteger("Level", 1);
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Run");
    animator->SetInteger("Level", 2);
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Go still holds: back in Idle the machine looks again without any parameter changing.
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Run");
    // Level has to leave 2 before the next frame, or Run would go straight back to Idle.
    animator->SetInteger("Level", 0);
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Run");
    animator->SetTrigger("Hop");
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Jump");
    // Only the clock moves Jump on.
    Frame(0.02F);
    // Jump entered with 0.05 on its clock, and 0.02 and 0.05 bring it to 0.12, past its 0.1. It
    // still shows as Jump because this frame checked for the exit at 0.07; the next one takes it.
    Frame(0.05F);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // New lists apply at once, whatever the machine had settled on.
    Frame();  // Run again, by Go
    animator->Configure(parameters, states, {{"", "Jump", "", "", 0, "Go", true}});
    // Go is set again after Configure, so the check does not rest on a value from before it.
    animator->SetBool("Go", true);
    Frame();
    EXPECT_EQ(animator->currentStateName(), "Jump");
}

TEST_F(AnimatorTest, TransitionsNamingWhatIsNotThereFailWhenTheyAreReached) {
    // Names are looked up once; what they name must still behave as the names say.
    const std::vector<engine::AnimatorParameter> parameters{{"Go", AnimatorParameterType::Trigger},
                                                            {"Level", AnimatorParameterType::Int}};
    const std::vector<engine::AnimatorState> states{{"Idle", 0, false, {}}, {"Run", 0, false, {}}};
    // From a state nobody has: never taken, whatever holds.
    animator->Configure(parameters, states, {{"Nowhere", "Run", "Go"}, {"", "Idle", "Go"}});
    animator->SetTrigger("Go");
    // OnUpdate is called directly rather than through the world, so an exception comes straight
    // back to the test.
    animator->OnUpdate();
    EXPECT_EQ(animator->currentStateName(), "Idle");  // the second, restarting Idle
    EXPECT_FALSE(animator->IsTriggerSet(engine::Animator::StringToHash("Go")));
    // A condition on a parameter that is missing, or of another kind, is an error once asked.
    animator->Configure(parameters, states, {{"", "Run", "", "", 0, "Missing", true}});
    // Configure accepted this transition without complaint; the error appears only when the update
    // evaluates the condition.
    EXPECT_THROW(animator->OnUpdate(), std::invalid_argument);
    // Level exists but is an int, and here it stands in the trigger's place.
    animator->Configure(parameters, states, {{"", "Run", "Level"}});
    EXPECT_THROW(animator->OnUpdate(), std::invalid_argument);
    // Into a state nobody has: an error when it is taken, not before.
    animator->Configure(parameters, states, {{"", "Gone", "Go"}});
    // Go is not set, so the transition is not taken and its unknown target does no harm yet.
    animator->OnUpdate();
    animator->SetTrigger("Go");
    EXPECT_THROW(animator->OnUpdate(), std::invalid_argument);
}

TEST(AnimationCurveTest, PiecewiseLinearHeldAtTheEnds) {
    const engine::AnimationCurve curve{{{0, 0}, {0.5F, 1}, {1, 0}}};
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
    // Halfway between (0, 0) and (0.5, 1): 0.25 / 0.5 = 0.5. On the falling side 0.75 is again
    // halfway, from 1 down to 0.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25F), 0.5F);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75F), 0.5F);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 0);
    // A curve without keys returns its input unchanged.
    EXPECT_FLOAT_EQ(engine::AnimationCurve{}.Evaluate(0.3F), 0.3F);
    // Out-of-order keys never divide by a zero span.
    const engine::AnimationCurve bad{{{1, 1}, {1, 5}, {0, 0}}};
    // Two keys share the time 1, a span of zero. Only a finite result is required, not a
    // particular value.
    EXPECT_TRUE(std::isfinite(bad.Evaluate(0.5F)));
}

TEST(AnimatorTemplateTest, StatesAndEventsBindFromATemplate) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("varnolt-anim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Anim.json") << R"({"name": "A", "components": [{"type": "Animator",
        "_parameters": [{"name": "Go", "type": "Trigger"}],
        "_states": [{"name": "Rest"}, {"name": "Run", "duration": 0.1,
                     "events": [{"time": 0.1, "name": "End"}]}],
        "_transitions": [{"from": "Rest", "to": "Run", "trigger": "Go"}]}]})";
    // Declared before the world, the registry is destroyed after it and so outlives the Resources
    // server that was given it.
    engine::TypeRegistry registry;
    engine::RegisterAnimTypes(registry);
    engine::World world;
    world.CreateScene("test");
    auto& resources = world.AddServer(std::make_unique<engine::Resources>(dir, registry));
    engine::GameObject& o = resources.Instantiate(world, *resources.FindTemplate("Anim"));
    auto* animator = o.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    std::vector<std::string> raised;
    animator->OnEvent.Subscribe([&](const std::string& e) { raised.push_back(e); });
    animator->SetTrigger("Go");
    // Ten steps are about 0.167 s, well past the event at 0.1, so rounding in the sum cannot hide
    // it; Run does not loop, so it fires once.
    for (int i = 0; i < 10; ++i) {
        world.Step(1.0F / 60);
    }
    EXPECT_EQ(raised, (std::vector<std::string>{"End"}));
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

class IntListener : public engine::Component, public engine::IAnimationEventReceiver {
public:
    std::vector<std::pair<std::string, int>> heard;
    // Plain events are stored with -1, which no footstep uses, so one delivered without its number
    // cannot pass for foot 0 or 1.
    void OnAnimationEvent(std::string_view name) override { heard.emplace_back(name, -1); }
    void OnAnimationIntEvent(std::string_view name, int value) override {
        heard.emplace_back(name, value);
    }
};

// A runner's machine: locomotion by several bools at once, a dance only a trigger leaves.
class LocomotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("test");
        engine::GameObject& o = world.CreateGameObject("Runner");
        listener = &o.AddComponent<IntListener>();
        animator = &o.AddComponent<engine::Animator>();
        engine::AnimatorTransition run{"", "Run", "", "", 0, "moving", true};
        // The extra conditions are added to the "moving" test. As run wants swimming false and
        // swim wants it true, the two can never hold together.
        run.conditions = {{"swimming", false}};
        engine::AnimatorTransition swim{"", "Swim", "", "", 0, "moving", true};
        swim.conditions = {{"swimming", true}};
        engine::AnimatorState dance{"Dance", 1.0F, true, {}};
        // While Dance plays, transitions without a trigger are passed over, even when their
        // conditions hold.
        dance.holdsUntilTrigger = true;
        animator->Configure(
            {{"moving", AnimatorParameterType::Bool},
             {"swimming", AnimatorParameterType::Bool},
             {"Dance", AnimatorParameterType::Trigger},
             {"Stop", AnimatorParameterType::Trigger}},
            {{"Idle", 0, false, {}},
             {"Run", 0.5F, true, {{0.125F, "Footstep", 0}, {0.375F, "Footstep", 1}}},
             {"Swim", 1.0F, true, {}},
             dance},
            {{"", "Dance", "Dance"}, {"", "Idle", "Stop"}, run, swim});
    }
    engine::World world;
    engine::Animator* animator = nullptr;
    IntListener* listener = nullptr;
};

TEST_F(LocomotionTest, EveryConditionMustHold) {
    world.Step(0.01F);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetBool("moving", true);
    world.Step(0.01F);
    EXPECT_EQ(animator->currentStateName(), "Run");
    animator->SetBool("swimming", true);
    world.Step(0.01F);
    EXPECT_EQ(animator->currentStateName(), "Swim");
    // Run now fails on swimming, and swim would only re-enter the current state, so nothing is
    // taken.
    world.Step(0.01F);
    EXPECT_EQ(animator->currentStateName(), "Swim") << "no flip back while the swim holds";
}

TEST_F(LocomotionTest, FootfallEventsCarryTheirFootToTheReceivers) {
    animator->SetBool("moving", true);
    for (int i = 0; i < 14; ++i) {
        world.Step(0.05F);  // 0.7 s into the run: one cycle and a bit
    }
    // Run lasts 0.5 s, so by 0.7 s the steps at 0.125, 0.375 and 0.625 have passed; the next would
    // come at 0.875.
    const std::vector<std::pair<std::string, int>> expected{
        {"Footstep", 0}, {"Footstep", 1}, {"Footstep", 0}};
    EXPECT_EQ(listener->heard, expected);
}

TEST_F(LocomotionTest, AStateThatHoldsUntilATriggerIgnoresTheMovementFlags) {
    animator->SetTrigger("Dance");
    world.Step(0.01F);
    EXPECT_EQ(animator->currentStateName(), "Dance");
    animator->SetBool("moving", true);
    world.Step(0.01F);
    EXPECT_EQ(animator->currentStateName(), "Dance");
    // Moving still holds here, but the Stop transition is the one taken, so the result is Idle and
    // not Run.
    animator->SetTrigger("Stop");
    world.Step(0.01F);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(LocomotionTest, AConditionOnAMissingParameterIsAnError) {
    engine::AnimatorTransition bad{"", "Run"};
    // The transition names no trigger, so its extra condition is evaluated on the first update.
    bad.conditions = {{"noSuchFlag", true}};
    animator->Configure({{"moving", AnimatorParameterType::Bool}},
                        {{"Idle", 0, false, {}}, {"Run", 0.5F, true, {}}}, {bad});
    EXPECT_THROW(animator->OnUpdate(), std::invalid_argument);
}

}  // namespace
