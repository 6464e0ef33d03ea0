// The world as a whole: which one is current, application notifications, layers and lookups.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Layers.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Builds small worlds in memory, acts on them through their public calls and compares what comes
// back. Callbacks are observed by components that append to a list, so one comparison checks which
// calls arrived, how many and in what order. The layer tests use a bare name table first and then
// the tables owned by worlds. The search tests place empty components on active, inactive,
// persistent and dying objects and ask the finders for them. A new world becomes the current one,
// so the order in which a test creates and destroys its worlds is part of what it checks.
TEST(WorldTest, CurrentFollowsTheNewestLiveWorldWhateverOrderTheyGoIn) {
    // The starting value is read, not assumed null, so the later checks hold whatever was current
    // before the test.
    World* before = World::CurrentOrNull();
    auto outer = std::make_unique<World>();
    auto inner = std::make_unique<World>();
    EXPECT_EQ(&World::Current(), inner.get());
    outer.reset();  // the older one goes first
    EXPECT_EQ(&World::Current(), inner.get());
    inner.reset();
    EXPECT_EQ(World::CurrentOrNull(), before) << "must not point at a destroyed world";

    // Here one goes from the middle: b dies while c is the newest, so when c goes too, the current
    // world must pass over b and fall back to a.
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    auto c = std::make_unique<World>();
    b.reset();
    c.reset();
    EXPECT_EQ(World::CurrentOrNull(), a.get());
    a.reset();
    EXPECT_EQ(World::CurrentOrNull(), before);
}

// Keeps one word per callback in order of arrival; an empty list means the component was told
// nothing.
class Listener : public Component {
public:
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { calls.push_back("quit"); }
    std::vector<std::string> calls;
};

TEST(WorldTest, NotificationsReachActiveEnabledComponentsAndQuitSavesOnce) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "varnolt-world-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable string, and dir
    // may be taken from it only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    {
        // The world is confined to an inner block so that it is gone before the preferences are
        // read back from the file.
        World world(WorldConfig{.paths = Paths::InDirectory(dir)});
        Listener& on = world.CreateGameObject("On").AddComponent<Listener>();
        Listener& disabled = world.CreateGameObject("Disabled").AddComponent<Listener>();
        disabled.SetEnabled(false);
        GameObject& hidden = world.CreateGameObject("Hidden");
        Listener& inactive = hidden.AddComponent<Listener>();
        // The component itself stays enabled here and only its object is off; the one named
        // disabled is the opposite case. Either is enough to silence it.
        hidden.SetActive(false);

        world.NotifyPause(true);
        world.NotifyPause(false);
        world.NotifyFocus(false);
        // An unsaved change, so that the dirty() check after Quit has something to show.
        world.preferences().SetInt("volume", 3);
        // Called twice, yet the list below holds a single "quit": a repeated request must not
        // notify again.
        world.Quit();
        world.Quit();
        EXPECT_THAT(on.calls, ElementsAre("pause", "resume", "blur", "quit"));
        EXPECT_TRUE(disabled.calls.empty());
        EXPECT_TRUE(inactive.calls.empty());
        EXPECT_TRUE(world.quitRequested());
        EXPECT_FALSE(world.preferences().dirty());
    }
    // A new Preferences object knows nothing of the old world, so the 3 can only have come from
    // the file.
    EXPECT_EQ(Preferences(dir / "preferences.json").GetInt("volume"), 3);
    std::filesystem::remove_all(dir);
}

TEST(WorldTest, LayersOutsideTheTableAreRefused) {
    World world;
    GameObject& go = world.CreateGameObject("A");
    go.SetLayer(8);
    EXPECT_EQ(go.layer(), 8);
    // The valid layers are 0 to 31, so -1 and 32 are the nearest values outside. The object must
    // still be on layer 8 after the throw: a refused value is not stored.
    for (int bad : {-1, 32, 40}) {
        EXPECT_THROW(go.SetLayer(bad), std::out_of_range) << bad;
        EXPECT_EQ(go.layer(), 8) << bad;
    }
    EXPECT_TRUE(LayerMask::Of(8).Contains(8));
    EXPECT_FALSE(LayerMask::Of(8).Contains(9));
}

TEST(LayersTest, TheEngineNamesOnlyItsOwnGenericLayers) {
    const Layers layers;
    // Slot 3 has no name although 4 and 5 do, so the named slots are not one unbroken run.
    const std::vector<std::pair<int, std::string_view>> named = {
        {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    // Walks the whole table, so a name in a slot missing from the list above fails too.
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        auto it = std::find_if(named.begin(), named.end(),
                               [&](const auto& entry) { return entry.first == layer; });
        EXPECT_EQ(layers.LayerToName(layer), it == named.end() ? "" : it->second) << layer;
    }
    for (const auto& [layer, name] : named) {
        EXPECT_EQ(layers.NameToLayer(name), layer) << name;
    }
    EXPECT_EQ(layers.NameToLayer("Ground"), std::nullopt);
    EXPECT_EQ(layers.NameToLayer(""), std::nullopt) << "unnamed slots are not a name";
    // Looking up never throws in these checks: an unknown name gives nullopt and an index outside
    // the table gives an empty name, whereas Name() throws for the same indices.
    EXPECT_EQ(layers.LayerToName(-1), "");
    EXPECT_EQ(layers.LayerToName(32), "");
}

TEST(LayersTest, NamingTakesFreeSlotsOnlyAndMayBeRepeated) {
    Layers layers;
    layers.Name(8, "Ground");
    layers.Name(8, "Ground");  // installing a table twice changes nothing
    EXPECT_EQ(layers.NameToLayer("Ground"), 8);
    EXPECT_EQ(layers.LayerToName(8), "Ground");
    // Clashes with the table's present content give logic_error. The two types expected further
    // down derive from it, so those checks are narrower: an empty name must be invalid_argument
    // and a bad index out_of_range.
    EXPECT_THROW(layers.Name(8, "Lava"), std::logic_error) << "slot already named";
    EXPECT_THROW(layers.Name(9, "Ground"), std::logic_error) << "name already used";
    EXPECT_THROW(layers.Name(4, "Sea"), std::logic_error) << "engine names stay";
    EXPECT_THROW(layers.Name(9, ""), std::invalid_argument);
    EXPECT_THROW(layers.Name(32, "Far"), std::out_of_range);
    EXPECT_THROW(layers.Name(-1, "Far"), std::out_of_range);
    // Slot 9 was tried above with a name already in use and with an empty one; neither attempt may
    // leave a trace.
    EXPECT_EQ(layers.LayerToName(9), "") << "a refused name leaves the slot free";
}

TEST(LayersTest, EachWorldHasATableOfItsOwn) {
    World first;
    World second;
    // The same slot gets a different name in each world; with a shared table the second call would
    // throw.
    first.layers().Name(8, "Ground");
    second.layers().Name(8, "Floor");
    EXPECT_EQ(first.layers().NameToLayer("Ground"), 8);
    EXPECT_EQ(second.layers().NameToLayer("Ground"), std::nullopt);
    EXPECT_EQ(second.layers().LayerToName(8), "Floor");
    EXPECT_EQ(World().layers().LayerToName(8), "") << "a new world starts from the engine's";
}

// Has no state or callbacks, so whether a search finds it depends only on its type and on where it
// sits.
class Probe : public Component {};

TEST(WorldTest, FindObjectsOfTypeSearchesEveryLoadedSceneAndSkipsInactiveUnlessAsked) {
    World world;
    Probe& inScene = world.CreateGameObject("A").AddComponent<Probe>();
    GameObject& kept = world.CreateGameObject("Kept");
    Probe& persistent = kept.AddComponent<Probe>();
    world.DontDestroyOnLoad(kept);
    GameObject& hidden = world.CreateGameObject("Hidden");
    // The child is never switched off itself; its probe counts as inactive only because the parent
    // is.
    GameObject& hiddenChild = world.CreateGameObject("Child", &hidden.transform());
    Probe& inactive = hiddenChild.AddComponent<Probe>();
    hidden.SetActive(false);

    EXPECT_THAT(world.FindObjectsOfType<Probe>(), UnorderedElementsAre(&inScene, &persistent));
    EXPECT_THAT(world.FindObjectsOfType<Probe>(true),
                UnorderedElementsAre(&inScene, &persistent, &inactive));
    // With two active probes to choose from, the single search must give the one in the ordinary
    // scene, not the persistent one.
    EXPECT_EQ(world.FindObjectOfType<Probe>(), &inScene);
    EXPECT_EQ(hidden.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(hidden.GetComponentInChildren<Probe>(true), &inactive);
    // The upward search starts at the object itself and, unlike the downward one above, returns
    // the inactive probe without being asked to include it.
    EXPECT_EQ(hiddenChild.GetComponentInParent<Probe>(), &inactive);
}

TEST(WorldTest, FindersSkipAComponentWaitingToBeDestroyedAsGetComponentDoes) {
    World world;
    GameObject& go = world.CreateGameObject("A");
    Probe& doomed = go.AddComponent<Probe>();
    Probe& kept = go.AddComponent<Probe>();
    GameObject& other = world.CreateGameObject("B");
    Probe& elsewhere = other.AddComponent<Probe>();
    // No Step follows in this test, so the component is still waiting to be destroyed during all
    // the searches below.
    world.Destroy(doomed);

    EXPECT_EQ(go.GetComponent<Probe>(), &kept);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), &kept);
    EXPECT_THAT(world.FindObjectsOfType<Probe>(), UnorderedElementsAre(&kept, &elsewhere));
    world.Destroy(kept);
    EXPECT_EQ(go.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), &elsewhere);
    // Asking for inactive components widens the search to those only; the two waiting to be
    // destroyed stay out.
    EXPECT_THAT(world.FindObjectsOfType<Probe>(true), ElementsAre(&elsewhere));
}

// Lets the tests tell the directions apart: a search for Probe must find this type, but one for
// DerivedProbe must not return a plain Probe.
class DerivedProbe : public Probe {};

// A search that found nothing is remembered (the render plan looks for cameras every frame);
// whatever could make the type findable again must show in the very next search.
TEST(WorldTest, ASearchThatFoundNothingSeesTheNextComponentOfTheType) {
    World world;
    GameObject& hidden = world.CreateGameObject("Hidden");
    GameObject& hiddenChild = world.CreateGameObject("Child", &hidden.transform());
    hidden.SetActive(false);
    // Two misses in a row, one without and one with inactive objects, so that both kinds of search
    // have an absence to remember before the probe is added.
    EXPECT_THAT(world.FindObjectsOfType<Probe>(), ElementsAre());
    EXPECT_EQ(world.FindObjectOfType<Probe>(true), nullptr);

    // Added under an inactive object: found by the inclusive searches at once, by the others
    // once the object switches on, with no component added in between.
    Probe& inactive = hiddenChild.AddComponent<Probe>();
    EXPECT_THAT(world.FindObjectsOfType<Probe>(true), ElementsAre(&inactive));
    EXPECT_THAT(world.FindObjectsOfType<Probe>(), ElementsAre());
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
    hidden.SetActive(true);
    EXPECT_THAT(world.FindObjectsOfType<Probe>(), ElementsAre(&inactive));
    EXPECT_EQ(world.FindObjectOfType<Probe>(), &inactive);

    // Gone, then a subclass in another scene and a component elsewhere in the persistent one.
    world.DestroyImmediate(hidden);
    // The probe went with its parent object. This miss and the next leave both the base and the
    // derived type marked as absent, and the single DerivedProbe added below must undo both.
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
    EXPECT_THAT(world.FindObjectsOfType<DerivedProbe>(), ElementsAre());
    Scene& other = world.CreateScene("Other");
    DerivedProbe& derived = world.CreateGameObject("D", other).AddComponent<DerivedProbe>();
    EXPECT_THAT(world.FindObjectsOfType<Probe>(), ElementsAre(&derived));
    EXPECT_EQ(world.FindObjectOfType<DerivedProbe>(), &derived);
    world.DestroyImmediate(derived.gameObject());
    EXPECT_THAT(world.FindObjectsOfType<Probe>(true), ElementsAre());
    Probe& persistent = world.CreateGameObject("P", world.persistentScene()).AddComponent<Probe>();
    EXPECT_THAT(world.FindObjectsOfType<Probe>(), ElementsAre(&persistent));

    // Absence is per type: finding none of one type says nothing about another.
    EXPECT_EQ(world.FindObjectOfType<DerivedProbe>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), &persistent);
}

// Notes which world World::Current() names from inside each kind of callback.
class CurrentWatcher : public Component {
public:
    explicit CurrentWatcher(std::vector<World*>& seen) : _seen(seen) {}

    void OnCreate() override { Note(); }
    void OnStart() override {
        Note();
        // Watch never finishes by itself, so the routine also notes the world each time it is
        // resumed in a later frame.
        StartRoutine(Watch());
    }
    void OnUpdate() override { Note(); }
    void OnLateUpdate() override { Note(); }
    void OnDestroy() override { Note(); }
    void OnApplicationPause(bool) override { Note(); }

    // Counted apart from the shared list, where a routine that never resumed would be hidden among
    // the notes of the other callbacks.
    int routineChecks = 0;

private:
    void Note() { _seen.push_back(&World::Current()); }
    Routine Watch() {
        for (;;) {
            Note();
            ++routineChecks;
            co_await NextFrame{};
        }
    }

    std::vector<World*>& _seen;  // outlives the component, whose OnDestroy still notes
};

TEST(WorldTest, CurrentIsTheWorldWhoseCallbacksRunWhileTwoWorldsStepInTurn) {
    // Both lists are declared before the worlds and so destroyed after them: the watchers hold
    // references and may still write while a world is torn down.
    std::vector<World*> seenByA;
    std::vector<World*> seenByB;
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    CurrentWatcher& a = first->CreateGameObject("A").AddComponent<CurrentWatcher>(seenByA);
    CurrentWatcher& b = second->CreateGameObject("B").AddComponent<CurrentWatcher>(seenByB);
    for (int i = 0; i < 3; ++i) {
        first->Step(kFrame);
        second->Step(kFrame);
    }
    first->NotifyPause(true);
    second->NotifyPause(true);
    // Three steps must give at least three notes from the routine. This also shows the lists are
    // not empty, which the comparisons below would accept.
    EXPECT_GE(a.routineChecks, 3);
    EXPECT_GE(b.routineChecks, 3);
    // The expected list takes its length from the recorded one, so the check is that every entry
    // names this world, however many callbacks ran.
    EXPECT_EQ(seenByA, std::vector<World*>(seenByA.size(), first.get()));
    EXPECT_EQ(seenByB, std::vector<World*>(seenByB.size(), second.get()));
    // Outside any callback the newest live world stands in.
    EXPECT_EQ(&World::Current(), second.get());

    // Cleared so that the only entry left to find is the one from OnDestroy.
    seenByA.clear();
    // Called from outside any step while the second world is the fallback, so first must be made
    // current for just this call.
    first->DestroyImmediate(a.gameObject());
    EXPECT_THAT(seenByA, ElementsAre(first.get()));
    EXPECT_EQ(&World::Current(), second.get()) << "restored after the call";
}

}  // namespace
}  // namespace engine::test
