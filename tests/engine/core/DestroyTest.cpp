// Deferred destruction and the weak handles that see it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Steps a World frame by frame to pin down when destroyed objects and components really go.
// Destroy only marks them; the next Step still updates them and tears them down at its end, while
// DestroyImmediate acts on the spot. Ref handles taken beforehand show the moment of death by
// turning false, and Recorder components write their hooks into the fixture's journal. Most tests
// first run a warm-up frame and clear the journal, so that creation and start hooks stay out of
// the comparison.
class Marker : public Component {
public:
    int value = 7;
};

class DestroyTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the world, whose tear-down still reports
    World world;
};

TEST_F(DestroyTest, ObjectStaysUsableUntilEndOfFrameThenHandlesReadNone) {
    GameObject& go = world.CreateGameObject("A");
    Marker& marker = go.AddComponent<Marker>();
    Ref<GameObject> object(go);
    Ref<Marker> component(marker);
    // A handle to the base type made from a Ref<Marker> has to follow the same component and die
    // with it.
    Ref<Component> upcast = component;

    world.Destroy(go);
    world.Destroy(go);  // twice is harmless
    ASSERT_TRUE(object);
    EXPECT_TRUE(go.IsDestroying());
    EXPECT_EQ(object->name(), "A");
    EXPECT_EQ(component->value, 7);
    EXPECT_EQ(upcast.get(), &marker);

    world.Step(kFrame);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(upcast);
    EXPECT_TRUE(object == nullptr);
    EXPECT_EQ(object.get(), nullptr);
    // A handle taken from a dead handle is dead as well.
    Ref<Component> late = component;
    EXPECT_FALSE(late);
    EXPECT_TRUE(world.activeScene()->roots().empty());
}

TEST_F(DestroyTest, DestroyingAComponentLeavesTheObjectAndItsOtherComponents) {
    GameObject& go = world.CreateGameObject("A");
    Recorder& doomed = go.AddComponent<Recorder>(journal, "doomed");
    Marker& kept = go.AddComponent<Marker>();
    Ref<Component> doomedRef(doomed);
    world.Step(kFrame);
    journal.clear();

    world.Destroy(doomed);
    // Lookup stops finding the component as soon as it is marked, although the handle below still
    // reaches it until the end of the frame.
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    ASSERT_TRUE(doomedRef);
    world.Step(kFrame);
    EXPECT_THAT(journal, ElementsAre("doomed.OnUpdate", "doomed.OnLateUpdate", "doomed.OnDisable",
                                     "doomed.OnDestroy"));
    EXPECT_FALSE(doomedRef);
    // Only the doomed component leaves the list; the object and the address of its other component
    // stay as they were.
    EXPECT_EQ(go.components().size(), 1U);
    EXPECT_EQ(go.GetComponent<Marker>(), &kept);

    journal.clear();
    world.Step(kFrame);
    EXPECT_TRUE(journal.empty());
}

TEST_F(DestroyTest, DestroyingAParentTakesItsWholeSubtree) {
    GameObject& root = world.CreateGameObject("Root");
    GameObject& child = world.CreateGameObject("Child", &root.transform());
    GameObject& grandchild = world.CreateGameObject("Grandchild", &child.transform());
    root.AddComponent<Recorder>(journal, "root");
    grandchild.AddComponent<Recorder>(journal, "grandchild");
    GameObject& bystander = world.CreateGameObject("Bystander");
    Ref<GameObject> childRef(child), grandchildRef(grandchild), bystanderRef(bystander);
    world.Step(kFrame);
    journal.clear();

    world.Destroy(root);
    world.Step(kFrame);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandchildRef);
    EXPECT_TRUE(bystanderRef);
    // The parent reports before its descendants. Child has no component, so the grandchild's entry
    // shows that the walk goes on through a silent level.
    EXPECT_THAT(Only(journal, "OnDestroy"), ElementsAre("root.OnDestroy", "grandchild.OnDestroy"));
    EXPECT_THAT(Only(journal, "OnDisable"), ElementsAre("root.OnDisable", "grandchild.OnDisable"));
}

TEST_F(DestroyTest, OnDestroyMayDestroyOtherObjectsInTheSameFrame) {
    GameObject& a = world.CreateGameObject("A");
    GameObject& b = world.CreateGameObject("B");
    GameObject& c = world.CreateGameObject("C");
    Recorder& ra = a.AddComponent<Recorder>(journal, "a");
    Recorder& rb = b.AddComponent<Recorder>(journal, "b");
    c.AddComponent<Recorder>(journal, "c");
    Ref<GameObject> refB(b), refC(c);
    // a takes b down at the end of the frame, b takes c down at once.
    ra.onDestroy = [&](Recorder& self) { self.world().Destroy(b); };
    // Recorder notes a hook before running its action, so b.OnDestroy is in the journal before c
    // is torn down inside it.
    rb.onDestroy = [&](Recorder& self) { self.world().DestroyImmediate(c); };
    world.Step(kFrame);
    journal.clear();

    world.Destroy(a);
    world.Step(kFrame);
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refC);
    EXPECT_THAT(Only(journal, "OnDestroy"),
                ElementsAre("a.OnDestroy", "b.OnDestroy", "c.OnDestroy"));
}

TEST_F(DestroyTest, OnDestroyThatDestroysItsOwnChildDoesNotDoubleFree) {
    GameObject& root = world.CreateGameObject("Root");
    GameObject& child = world.CreateGameObject("Child", &root.transform());
    child.AddComponent<Recorder>(journal, "child");
    Recorder& r = root.AddComponent<Recorder>(journal, "root");
    // The child is still alive when its parent's OnDestroy runs. Destroying it here changes the
    // subtree being torn down, and the single child.OnDestroy expected below shows it is not
    // visited a second time.
    r.onDestroy = [&](Recorder& self) { self.world().DestroyImmediate(child); };
    world.Destroy(root);
    world.Step(kFrame);
    EXPECT_TRUE(world.activeScene()->roots().empty());
    EXPECT_THAT(Only(journal, "OnDestroy"), ElementsAre("root.OnDestroy", "child.OnDestroy"));
}

TEST_F(DestroyTest, LaterComponentsStillUpdateInTheFrameTheyAreDestroyed) {
    GameObject& a = world.CreateGameObject("A");
    GameObject& b = world.CreateGameObject("B");
    Recorder& killer = a.AddComponent<Recorder>(journal, "killer");
    b.AddComponent<Recorder>(journal, "victim");
    world.Step(kFrame);
    journal.clear();

    killer.onUpdate = [&](Recorder& self) {
        // One shot only: in the next frame b is gone, and the captured reference would dangle.
        self.onUpdate = nullptr;
        self.world().Destroy(b);
    };
    world.Step(kFrame);
    // Exactly one entry: b comes after the killer in the pass and still gets its update in the
    // frame that marks it.
    EXPECT_THAT(Only(journal, "victim.OnUpdate"), ElementsAre("victim.OnUpdate"));
    journal.clear();
    world.Step(kFrame);
    EXPECT_THAT(Only(journal, "victim.OnUpdate"), ::testing::IsEmpty());
}

}  // namespace
}  // namespace engine::test
