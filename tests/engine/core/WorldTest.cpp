// The world as a whole: which one is current, application notifications, layers and lookups.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "engine/core/Layers.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

TEST(WorldTest, CurrentFollowsTheNewestLiveWorldWhateverOrderTheyGoIn) {
    World* before = World::CurrentOrNull();
    auto outer = std::make_unique<World>();
    auto inner = std::make_unique<World>();
    EXPECT_EQ(&World::Current(), inner.get());
    outer.reset();  // the older one goes first
    EXPECT_EQ(&World::Current(), inner.get());
    inner.reset();
    EXPECT_EQ(World::CurrentOrNull(), before) << "must not point at a destroyed world";

    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    auto c = std::make_unique<World>();
    b.reset();
    c.reset();
    EXPECT_EQ(World::CurrentOrNull(), a.get());
    a.reset();
    EXPECT_EQ(World::CurrentOrNull(), before);
}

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
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    {
        World world(WorldConfig{.paths = Paths::InDirectory(dir)});
        Listener& on = world.CreateGameObject("On").AddComponent<Listener>();
        Listener& disabled = world.CreateGameObject("Disabled").AddComponent<Listener>();
        disabled.SetEnabled(false);
        GameObject& hidden = world.CreateGameObject("Hidden");
        Listener& inactive = hidden.AddComponent<Listener>();
        hidden.SetActive(false);

        world.NotifyPause(true);
        world.NotifyPause(false);
        world.NotifyFocus(false);
        world.preferences().SetInt("volume", 3);
        world.Quit();
        world.Quit();
        EXPECT_THAT(on.calls, ElementsAre("pause", "resume", "blur", "quit"));
        EXPECT_TRUE(disabled.calls.empty());
        EXPECT_TRUE(inactive.calls.empty());
        EXPECT_TRUE(world.quitRequested());
        EXPECT_FALSE(world.preferences().dirty());
    }
    EXPECT_EQ(Preferences(dir / "preferences.json").GetInt("volume"), 3);
    std::filesystem::remove_all(dir);
}

TEST(WorldTest, LayersOutsideTheTableAreRefused) {
    World world;
    GameObject& go = world.CreateGameObject("A");
    go.SetLayer(*Layers::NameToLayer("Ground"));
    EXPECT_EQ(go.layer(), 8);
    for (int bad : {-1, 32, 40}) {
        EXPECT_THROW(go.SetLayer(bad), std::out_of_range) << bad;
        EXPECT_EQ(go.layer(), 8) << bad;
    }
    EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), std::nullopt);
    EXPECT_EQ(Layers::NameToLayer(""), std::nullopt) << "unnamed slots are not a name";
    EXPECT_EQ(Layers::LayerToName(9), "UI_FX");
    EXPECT_TRUE(LayerMask::Of(8).Contains(8));
    EXPECT_FALSE(LayerMask::Of(8).Contains(9));
}

class Probe : public Component {};

TEST(WorldTest, FindObjectsOfTypeSearchesEveryLoadedSceneAndSkipsInactiveUnlessAsked) {
    World world;
    Probe& inScene = world.CreateGameObject("A").AddComponent<Probe>();
    GameObject& kept = world.CreateGameObject("Kept");
    Probe& persistent = kept.AddComponent<Probe>();
    world.DontDestroyOnLoad(kept);
    GameObject& hidden = world.CreateGameObject("Hidden");
    GameObject& hiddenChild = world.CreateGameObject("Child", &hidden.transform());
    Probe& inactive = hiddenChild.AddComponent<Probe>();
    hidden.SetActive(false);

    EXPECT_THAT(world.FindObjectsOfType<Probe>(), UnorderedElementsAre(&inScene, &persistent));
    EXPECT_THAT(world.FindObjectsOfType<Probe>(true),
                UnorderedElementsAre(&inScene, &persistent, &inactive));
    EXPECT_EQ(world.FindObjectOfType<Probe>(), &inScene);
    EXPECT_EQ(hidden.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(hidden.GetComponentInChildren<Probe>(true), &inactive);
    EXPECT_EQ(hiddenChild.GetComponentInParent<Probe>(), &inactive);
}

}  // namespace
}  // namespace engine::test
