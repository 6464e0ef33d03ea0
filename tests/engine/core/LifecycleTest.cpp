// The order in which a component's hooks run as objects are created, activated, enabled and
// destroyed, including changes made from inside the hooks themselves.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives components through a World and compares the exact sequence of hooks they receive when
// objects are activated, reparented, enabled, rested or destroyed. Add attaches a Recorder that
// writes to the shared journal, the test changes the world or steps a frame, and Take hands over
// what was written since the last Take. Creation and enabling happen as soon as the object is
// active, while start and the updates wait for a Step. Several tests make their change from inside
// a hook, where the order in which the world walks its components matters.
class LifecycleTest : public ::testing::Test {
protected:
    // On an active object OnCreate and OnEnable have already run when this returns, so an action
    // set on the result is too late for them.
    Recorder& Add(GameObject& object, const std::string& label) {
        return object.AddComponent<Recorder>(journal, label);
    }
    // Leaves the journal empty, so each expectation sees only the hooks since the previous call.
    // Calling it for that effect alone drops the set-up entries.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;  // outlives the world, whose tear-down still reports
    World world;
};

TEST_F(LifecycleTest, ActiveObjectRunsCreateEnableAtOnceAndStartBeforeFirstUpdate) {
    GameObject& go = world.CreateGameObject("A");
    Add(go, "a");
    EXPECT_THAT(Take(), ElementsAre("a.OnCreate", "a.OnEnable"));

    world.Step(kFrame);
    // Start, update and late update all fall in the first frame; later frames leave out the start.
    EXPECT_THAT(Take(), ElementsAre("a.OnStart", "a.OnUpdate", "a.OnLateUpdate"));
    world.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("a.OnUpdate", "a.OnLateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectDefersEverythingUntilActivated) {
    GameObject& go = world.CreateGameObject("A");
    go.SetActive(false);
    Add(go, "a");
    world.Step(kFrame);
    // Even OnCreate is held back: a component on an inactive object hears nothing until the object
    // is activated.
    EXPECT_THAT(Take(), IsEmpty());

    go.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a.OnCreate", "a.OnEnable"));
    world.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("a.OnStart", "a.OnUpdate", "a.OnLateUpdate"));
}

TEST_F(LifecycleTest, ActivatingAParentWakesActiveDescendantsOnly) {
    GameObject& root = world.CreateGameObject("Root");
    root.SetActive(false);
    GameObject& child = world.CreateGameObject("Child", &root.transform());
    GameObject& sleeper = world.CreateGameObject("Sleeper", &child.transform());
    sleeper.SetActive(false);
    Add(root, "root");
    Add(child, "child");
    Add(sleeper, "sleeper");
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_THAT(Take(), IsEmpty());

    root.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_FALSE(sleeper.activeInHierarchy());
    // Each object finishes create and enable before its child begins. The sleeper stays silent
    // because its own flag is off, whatever its parents do.
    EXPECT_THAT(Take(),
                ElementsAre("root.OnCreate", "root.OnEnable", "child.OnCreate", "child.OnEnable"));

    root.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("root.OnDisable", "child.OnDisable"));
    EXPECT_FALSE(child.activeInHierarchy());
    // Switching off a parent changes only activeInHierarchy. The child keeps its own flag, which
    // is why it wakes again with the root.
    EXPECT_TRUE(child.activeSelf());

    // A second activation enables again but never creates twice.
    root.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("root.OnEnable", "child.OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceItIsEnabled) {
    GameObject& go = world.CreateGameObject("A");
    Recorder& a = Add(go, "a");
    a.SetEnabled(false);
    world.Step(kFrame);
    world.Step(kFrame);
    // Add had already enabled the component, so it gets a matching OnDisable. Two frames pass
    // without OnStart, which waits for the component to be enabled.
    EXPECT_THAT(Take(), ElementsAre("a.OnCreate", "a.OnEnable", "a.OnDisable"));

    a.SetEnabled(true);
    world.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable", "a.OnStart", "a.OnUpdate", "a.OnLateUpdate"));

    a.SetEnabled(false);
    a.SetEnabled(true);
    world.Step(kFrame);
    // OnStart belongs to the component's life, not to each enabling, so switching off and on does
    // not bring it back.
    EXPECT_THAT(Only(Take(), "OnStart"), IsEmpty());
}

TEST_F(LifecycleTest, ComponentAttachedDisabledNeverEnablesUntilAsked) {
    // The template loader builds components and may switch them off before attaching them.
    GameObject& go = world.CreateGameObject("A");
    auto built = std::make_unique<Recorder>(journal, "a");
    // Before it is attached this only records the flag: no hook runs, and the later attach skips
    // OnEnable.
    built->SetEnabled(false);
    Component& a = go.AddComponent(std::move(built));
    world.Step(kFrame);
    // OnCreate depends on the object being active and not on the component being enabled, so it
    // runs here without OnEnable.
    EXPECT_THAT(Take(), ElementsAre("a.OnCreate"));

    a.SetEnabled(true);
    world.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable", "a.OnStart", "a.OnUpdate", "a.OnLateUpdate"));
}

TEST_F(LifecycleTest, ComponentEnabledDuringUpdateStartsNextFrameBeforeItsUpdate) {
    GameObject& go = world.CreateGameObject("A");
    Recorder& late = Add(go, "late");
    late.SetEnabled(false);
    Recorder& trigger = Add(go, "trigger");
    world.Step(kFrame);
    Take();

    // The component late was added first, so its place in the update pass is already behind when
    // trigger enables it.
    trigger.onUpdate = [&](Recorder&) { late.SetEnabled(true); };
    world.Step(kFrame);
    trigger.onUpdate = nullptr;
    // OnEnable runs at once, but late gets no late update in this frame, because it has not been
    // started yet.
    EXPECT_THAT(Take(), ElementsAre("trigger.OnUpdate", "late.OnEnable", "trigger.OnLateUpdate"));
    world.Step(kFrame);
    // Once started it takes its place by order of attachment, ahead of trigger, and not by when it
    // was enabled.
    EXPECT_THAT(Take(), ElementsAre("late.OnStart", "late.OnUpdate", "trigger.OnUpdate",
                                    "late.OnLateUpdate", "trigger.OnLateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateWaitsForNextFrame) {
    GameObject& go = world.CreateGameObject("A");
    Recorder& spawner = Add(go, "spawner");
    world.Step(kFrame);
    Take();

    spawner.onUpdate = [&](Recorder& self) {
        // Adds just once; otherwise each later frame would attach another component.
        self.onUpdate = nullptr;
        Add(self.gameObject(), "added");
    };
    world.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("spawner.OnUpdate", "added.OnCreate", "added.OnEnable",
                                    "spawner.OnLateUpdate"));
    world.Step(kFrame);
    // The start of the new component comes before the whole update pass, even before the update of
    // spawner, which is attached ahead of it.
    EXPECT_THAT(Take(), ElementsAre("added.OnStart", "spawner.OnUpdate", "added.OnUpdate",
                                    "spawner.OnLateUpdate", "added.OnLateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedFromOnEnableIsCreatedOnce) {
    GameObject& go = world.CreateGameObject("A");
    go.SetActive(false);
    Recorder& first = Add(go, "first");
    first.onEnable = [&](Recorder& self) {
        self.onEnable = nullptr;
        // Attaches a component while the activation of the same object is still under way. It is
        // created on attachment, and the activation must not create it again when it reaches it.
        Add(self.gameObject(), "second");
    };
    go.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("first.OnCreate", "first.OnEnable", "second.OnCreate",
                                    "second.OnEnable"));
}

TEST_F(LifecycleTest, CreateThatDeactivatesItsObjectSkipsEnable) {
    GameObject& other = world.CreateGameObject("B");
    auto built = std::make_unique<Recorder>(journal, "b");
    // Set before attaching, because AddComponent runs OnCreate straight away on an active object.
    built->onCreate = [](Recorder& self) { self.gameObject().SetActive(false); };
    other.AddComponent(std::move(built));
    // Whether the object is active is looked at again after OnCreate, so no OnEnable follows, and
    // no OnDisable either.
    EXPECT_THAT(Take(), ElementsAre("b.OnCreate"));
    EXPECT_FALSE(other.activeInHierarchy());

    world.Step(kFrame);
    EXPECT_THAT(Only(Take(), "b.OnStart"), IsEmpty());
}

TEST_F(LifecycleTest, ReparentingRefreshesActiveInHierarchyAndCallbacks) {
    GameObject& hidden = world.CreateGameObject("Hidden");
    hidden.SetActive(false);
    GameObject& shown = world.CreateGameObject("Shown");
    GameObject& mover = world.CreateGameObject("Mover", &shown.transform());
    GameObject& passenger = world.CreateGameObject("Passenger", &mover.transform());
    Add(passenger, "p");
    Take();

    // The mover's own flag stays on, but the new parent is inactive. The change has to reach the
    // passenger two levels below the parent, which is disabled exactly once.
    mover.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(mover.activeInHierarchy());
    EXPECT_FALSE(passenger.activeInHierarchy());
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable"));

    // With no parent the mover becomes a root and depends on its own flag alone.
    mover.transform().SetParent(nullptr);
    EXPECT_TRUE(passenger.activeInHierarchy());
    EXPECT_THAT(Take(), ElementsAre("p.OnEnable"));

    // Born under an inactive parent: nothing runs until it is moved out.
    GameObject& newborn = world.CreateGameObject("Newborn", &hidden.transform());
    Add(newborn, "n");
    EXPECT_THAT(Take(), IsEmpty());
    newborn.transform().SetParent(&shown.transform());
    // Moving under an active parent counts as the first activation, so OnCreate runs here, long
    // after the component was added.
    EXPECT_THAT(Take(), ElementsAre("n.OnCreate", "n.OnEnable"));
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyAtEndOfFrame) {
    GameObject& go = world.CreateGameObject("A");
    Recorder& a = Add(go, "a");
    Recorder& b = Add(go, "b");
    b.SetEnabled(false);
    world.Step(kFrame);
    Take();

    // Destroying its own object from inside an update is allowed because the removal waits for the
    // end of the frame.
    a.onUpdate = [&](Recorder& self) { self.world().Destroy(self.gameObject()); };
    world.Step(kFrame);
    // The destroyed object still gets its late update this frame; b was disabled so it only
    // gets OnDestroy.
    EXPECT_THAT(Take(), ElementsAre("a.OnUpdate", "a.OnLateUpdate", "a.OnDisable", "a.OnDestroy",
                                    "b.OnDestroy"));
}

TEST_F(LifecycleTest, NeverActivatedObjectIsDestroyedSilently) {
    GameObject& go = world.CreateGameObject("A");
    go.SetActive(false);
    Add(go, "a");
    world.Destroy(go);
    world.Step(kFrame);
    // The closing hooks mirror the opening ones: without OnCreate there is no OnDestroy, and
    // without OnEnable no OnDisable.
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(world.activeScene()->roots().size(), 0U);
}

TEST_F(LifecycleTest, ARestedHookIsNeverCalledAgainWhileTheOthersKeepTheirOrder) {
    GameObject& go = world.CreateGameObject("A");
    Add(go, "a");
    Recorder& b = Add(go, "b");
    Recorder& c = Add(go, "c");
    b.onUpdate = [](Recorder& self) { self.RestHooks(kHookUpdate); };  // from inside the pass
    // Rested in OnStart, before the component has had a single fixed step, which is why its
    // fixedDeltas are still empty at the end.
    c.onStart = [](Recorder& self) { self.RestHooks(kHookFixedUpdate | kHookLateUpdate); };
    Take();
    world.Step(kFrame);
    // Resting from inside the hook lets the current call finish: b.OnUpdate appears this once. The
    // late update of c is missing already in this first frame.
    EXPECT_THAT(Take(),
                ElementsAre("a.OnStart", "b.OnStart", "c.OnStart", "a.OnUpdate", "b.OnUpdate",
                            "c.OnUpdate", "a.OnLateUpdate", "b.OnLateUpdate"));

    // Neither switching off and on nor a later frame lists a rested hook again.
    b.SetEnabled(false);
    b.SetEnabled(true);
    go.SetActive(false);
    go.SetActive(true);
    Take();
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_THAT(Take(),
                ElementsAre("a.OnUpdate", "c.OnUpdate", "a.OnLateUpdate", "b.OnLateUpdate",
                            "a.OnUpdate", "c.OnUpdate", "a.OnLateUpdate", "b.OnLateUpdate"));
    EXPECT_TRUE(c.fixedDeltas.empty());
    EXPECT_FALSE(b.fixedDeltas.empty());
    // The mask holds the hooks still wanted: resting the update took away that bit alone, and
    // disabling and enabling did not restore it.
    EXPECT_EQ(b.hooks(), kHookLateUpdate | kHookFixedUpdate);
}

TEST_F(LifecycleTest, AComponentRestedAndThenDestroyedLeavesTheOthersRunning) {
    GameObject& go = world.CreateGameObject("A");
    Recorder& a = Add(go, "a");
    Add(world.CreateGameObject("B"), "b");
    // With all its hooks rested, a is in no pass when it is destroyed, so its removal must not
    // disturb the entries of the others.
    a.RestHooks(kHookAll);
    a.RestHooks(kHookUpdate);  // twice is harmless
    world.Step(kFrame);
    world.Destroy(go);
    world.Step(kFrame);
    Add(world.CreateGameObject("C"), "c");
    world.Step(kFrame);
    // Three frames give b three updates; c joins before the third and gets one. The rested
    // component appears in none.
    EXPECT_THAT(Only(Take(), "OnUpdate"),
                ElementsAre("b.OnUpdate", "b.OnUpdate", "b.OnUpdate", "c.OnUpdate"));
}

TEST_F(LifecycleTest, AWokenHookRunsAgainFromTheNextPassInItsOwnPlace) {
    GameObject& go = world.CreateGameObject("A");
    Add(go, "a");
    Recorder& b = Add(go, "b");
    Recorder& c = Add(go, "c");
    Add(world.CreateGameObject("D"), "d");
    b.RestHooks(kHookUpdate | kHookFixedUpdate);
    world.Step(kFrame);
    // Woken from a later component's update, twice: not again in this pass, and only once in
    // the next, still between a and c.
    c.onUpdate = [&](Recorder&) {
        b.WakeHooks(kHookUpdate);
        b.WakeHooks(kHookUpdate);
    };
    Take();
    world.Step(kFrame);
    // The place of b, between a and c, has already been passed when c wakes it, so it has to wait
    // for the next frame.
    EXPECT_THAT(Only(Take(), "OnUpdate"), ElementsAre("a.OnUpdate", "c.OnUpdate", "d.OnUpdate"));
    c.onUpdate = nullptr;
    world.Step(kFrame);
    EXPECT_THAT(Only(Take(), "OnUpdate"),
                ElementsAre("a.OnUpdate", "b.OnUpdate", "c.OnUpdate", "d.OnUpdate"));
    EXPECT_TRUE(b.fixedDeltas.empty());  // only the hook woken is back
    // Update is back and late update was never rested; the fixed update stays rested because
    // nobody woke it.
    EXPECT_EQ(b.hooks(), kHookUpdate | kHookLateUpdate);

    // Rested and woken again before any pass: listed once.
    b.RestHooks(kHookUpdate);
    b.WakeHooks(kHookUpdate);
    Take();
    world.Step(kFrame);
    EXPECT_THAT(Only(Take(), "b.OnUpdate"), ElementsAre("b.OnUpdate"));

    // Woken and destroyed before the next pass: nothing gone is called.
    GameObject& e = world.CreateGameObject("E");
    Add(e, "e").RestHooks(kHookAll);
    world.Step(kFrame);
    // The wake is still waiting for the next pass when the object is destroyed at once below, so
    // the pending entry must go with the component.
    e.GetComponent<Recorder>()->WakeHooks(kHookAll);
    world.DestroyImmediate(e);
    Take();
    world.Step(kFrame);
    EXPECT_THAT(Only(Take(), "OnUpdate"),
                ElementsAre("a.OnUpdate", "b.OnUpdate", "c.OnUpdate", "d.OnUpdate"));
}

// One way of throwing from a hook, with a text that the error log must then contain. The name
// labels the case in failure messages.
struct ThrowCase {
    const char* name;
    std::function<void()> thrower;
    const char* logged;
};
// GoogleTest finds this by the argument's namespace and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const ThrowCase& c, std::ostream* os) {
    *os << c.name;
}

class LifecycleThrowTest : public LifecycleTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(LifecycleThrowTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    // The second case looks for this object name in the log, because a thrown int carries no
    // message of its own.
    GameObject& go = world.CreateGameObject("Thrower");
    Recorder& bad = Add(go, "bad");
    Add(go, "good");
    const ThrowCase& c = GetParam();
    // Recorder writes its journal entry before it runs the action, so the throwing hooks are still
    // journaled.
    bad.onUpdate = [&](Recorder&) { c.thrower(); };
    bad.onStart = [&](Recorder&) { c.thrower(); };
    world.Step(kFrame);
    world.Step(kFrame);
    // The component after the throwing one completes both frames, so an exception ends one hook
    // call and not the pass.
    EXPECT_THAT(Only(Take(), "good.OnLateUpdate"),
                ElementsAre("good.OnLateUpdate", "good.OnLateUpdate"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnUpdate")) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnStart")) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.name;
    // One error from OnStart, which is not tried again after it throws, and one from OnUpdate in
    // each of the two frames: 1 + 2 = 3. A failed start does not keep the component from updating.
    EXPECT_EQ(log.CountErrors(), 3U);
}

// Test names may hold only letters, digits and underscores, so the suffix is chosen by index; the
// case names contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Throws, LifecycleThrowTest,
    ::testing::Values(ThrowCase{"runtime_error", [] { throw std::runtime_error("boom in hook"); },
                                "boom in hook"},
                      ThrowCase{"not an std::exception", [] { throw 42; }, "Thrower"}),
    [](const auto& info) { return info.index == 0 ? std::string("StdException") : "Other"; });

}  // namespace
}  // namespace engine::test
