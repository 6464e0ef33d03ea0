// Loading and unloading scenes, synchronously and step by step, and what survives them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Gives each test a world whose scenes are built in code: one root named after the scene, such as
// gameRoot, with a Recorder that reports under the scene's name. A scene called broken throws
// before it creates anything, which stands in for a template that cannot be read.
class SceneTest : public ::testing::Test {
protected:
    // The position in buildScenes is the build index, so loading is 0 and game is 1.
    SceneTest() : world(WorldConfig{.buildScenes = {"loading", "game"}}) {
        world.SetSceneBuilder([this](World& w, Scene& scene) {
            if (scene.name() == "broken") {
                throw std::runtime_error("template broken.json: unknown field");
            }
            GameObject& root = w.CreateGameObject(scene.name() + "Root", scene);
            root.AddComponent<Recorder>(journal, scene.name());
            ++built;
        });
    }

    std::vector<std::string> journal;  // outlives the world, whose tear-down still reports
    World world;
    int built = 0;
};

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    Scene& loading = world.LoadScene("loading");
    EXPECT_EQ(world.activeScene(), &loading);
    EXPECT_EQ(loading.buildIndex(), 0);
    GameObject* root = loading.FindRoot("loadingRoot");
    ASSERT_NE(root, nullptr);
    Ref<GameObject> loadingRoot(root);
    GameObject& keeper = world.CreateGameObject("Keeper");
    // The child is what gets marked persistent below, while the checks look at its parent:
    // persistence applies to the whole hierarchy.
    GameObject& keeperChild = world.CreateGameObject("KeeperChild", &keeper.transform());
    world.DontDestroyOnLoad(keeperChild);  // moves its root along
    Ref<GameObject> keeperRef(keeper);
    EXPECT_TRUE(world.IsPersistent(keeper));

    Scene& game = world.LoadScene("game");
    EXPECT_FALSE(loadingRoot);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(world.activeScene(), &game);
    EXPECT_EQ(world.sceneCount(), 1);
    EXPECT_EQ(world.GetSceneByName("loading"), nullptr);
    EXPECT_EQ(world.GetSceneByBuildIndex(1), &game);
    // The exact list also shows that the newly loaded game scene was not torn down along with the
    // old one.
    EXPECT_THAT(Only(journal, "OnDestroy"), ElementsAre("loading.OnDestroy"));
}

TEST_F(SceneTest, BrokenSceneThrowsAndLeavesNothingBehind) {
    world.LoadScene("loading");
    // Loaded additively, so the scene already there is not meant to be replaced and must still be
    // active after the failure.
    EXPECT_THROW(world.LoadScene("broken", LoadSceneMode::Additive), std::runtime_error);
    EXPECT_EQ(world.sceneCount(), 1);
    EXPECT_EQ(world.GetSceneByName("broken"), nullptr);
    EXPECT_EQ(world.activeScene()->name(), "loading");
}

TEST_F(SceneTest, AdditiveAsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    Scene& loading = world.LoadScene("loading");
    auto op = world.LoadSceneAsync("game", LoadSceneMode::Additive);
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.0F);
    EXPECT_FALSE(op->isDone());

    // While activation is held back, further frames change nothing: progress stays at 0.9 and the
    // scene cannot be found by name.
    for (int i = 0; i < 5; ++i) {
        world.Step(kFrame);
        EXPECT_FLOAT_EQ(op->progress(), 0.9F) << "frame " << i;
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(world.GetSceneByName("game"), nullptr);
    }
    op->allowSceneActivation = true;
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(op->progress(), 1.0F);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    Scene* game = world.GetSceneByName("game");
    ASSERT_NE(game, nullptr);
    EXPECT_NE(game->FindRoot("gameRoot"), nullptr);
    EXPECT_EQ(world.activeScene(), &loading) << "an additive load does not switch scenes";
    EXPECT_EQ(world.sceneCount(), 2);

    // The new scene's objects start on the next frame like any other.
    journal.clear();
    world.Step(kFrame);
    EXPECT_THAT(Only(journal, "OnStart"), ElementsAre("game.OnStart"));
}

TEST_F(SceneTest, FailedAsyncLoadIsReportedNotThrown) {
    LogCapture log;
    world.LoadScene("loading");
    auto op = world.LoadSceneAsync("broken");
    // The builder's exception must not come out of Step. It is reported through failed() and the
    // log, and the operation still counts as done.
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(world.GetSceneByName("broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown field"));
}

TEST_F(SceneTest, UnloadDestroysTheScenesObjectsButNotPersistentOnes) {
    world.LoadScene("loading");
    world.LoadScene("game", LoadSceneMode::Additive);
    Scene& game = *world.GetSceneByName("game");
    // The scene is named explicitly because the additive load left loading active, and that is
    // where an object created without a scene would go.
    GameObject& moved = world.CreateGameObject("Moved", game);
    GameObject& saved = world.CreateGameObject("Saved", game);
    world.DontDestroyOnLoad(saved);
    Ref<GameObject> movedRef(moved), savedRef(saved);
    Ref<GameObject> gameRoot(game.FindRoot("gameRoot"));

    auto op = world.UnloadSceneAsync(game);
    EXPECT_TRUE(movedRef) << "unloading happens at the end of a frame";
    world.Step(kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(movedRef);
    EXPECT_FALSE(gameRoot);
    EXPECT_TRUE(savedRef);
    EXPECT_EQ(world.GetSceneByName("game"), nullptr);
    EXPECT_NE(world.GetSceneByName("loading"), nullptr);
}

TEST_F(SceneTest, UnloadTargetsTheGivenSceneWhenNamesRepeat) {
    Scene& first = world.LoadScene("loading");
    // Loading the same name additively gives a second, separate scene. A name cannot tell the two
    // apart, so the unload has to go by the Scene object it is given.
    Scene& second = world.LoadScene("loading", LoadSceneMode::Additive);
    Ref<GameObject> firstRoot(first.FindRoot("loadingRoot"));
    Ref<GameObject> secondRoot(second.FindRoot("loadingRoot"));
    world.UnloadSceneAsync(second);
    world.Step(kFrame);
    EXPECT_TRUE(firstRoot);
    EXPECT_FALSE(secondRoot);
    EXPECT_EQ(world.sceneCount(), 1);
}

TEST_F(SceneTest, ActiveSceneReceivesNewObjects) {
    Scene& loading = world.LoadScene("loading");
    Scene& game = world.LoadScene("game", LoadSceneMode::Additive);
    EXPECT_EQ(world.activeScene(), &loading);
    EXPECT_TRUE(world.SetActiveScene(game));
    EXPECT_EQ(world.CreateGameObject("New").scene(), &game);
    // The persistent scene is refused as the active one, and the refusal leaves the earlier choice
    // in place.
    EXPECT_FALSE(world.SetActiveScene(world.persistentScene()));
    EXPECT_EQ(world.activeScene(), &game);

    world.UnloadSceneAsync(game);
    world.Step(kFrame);
    EXPECT_EQ(world.activeScene(), &loading) << "the active scene falls back to one still loaded";
}

TEST_F(SceneTest, LoadFromInsideACallbackKeepsTheCallerAliveUntilEndOfFrame) {
    world.LoadScene("loading");
    GameObject& button = world.CreateGameObject("Button");
    Recorder& click = button.AddComponent<Recorder>(journal, "button");
    Ref<GameObject> buttonRef(button);
    // Lets the button start and get its first update before the load is attached, and the journal
    // is then cleared of those entries.
    world.Step(kFrame);
    journal.clear();

    int touchedAfterLoad = 0;
    // Loads the new scene from within an update of an object in the old one. The old scene's
    // objects are therefore destroyed only at the end of the frame, after this callback has
    // returned.
    click.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        self.world().LoadScene("game");
        // The caller is still a live object for the rest of its callback (and of the frame).
        touchedAfterLoad = static_cast<int>(self.gameObject().name().size());
    };
    world.Step(kFrame);
    // Six is the length of the name Button, read from the caller after the load.
    EXPECT_EQ(touchedAfterLoad, 6);
    EXPECT_FALSE(buttonRef);
    EXPECT_EQ(world.sceneCount(), 1);
    EXPECT_EQ(world.activeScene()->name(), "game");
    // Both objects belonged to the replaced scene. Its root was created before the button and is
    // reported first.
    EXPECT_THAT(Only(journal, "OnDestroy"), ElementsAre("loading.OnDestroy", "button.OnDestroy"));
}

}  // namespace
}  // namespace engine::test
