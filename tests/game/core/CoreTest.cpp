/*
 * Runs asset loading, singletons, scene object helpers and the loading scene against a real
 * GameWorld whose resources are a temporary folder. A test writes JSON templates or scenes there,
 * asks for prototypes or live copies, and compares what comes back. The static calls, such as
 * those on Assets and Instance, take no world and work on the one the fixture built. Routines,
 * destruction and scene changes take effect over frames, so those tests step the world before they
 * look at the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/base/Assets.h"
#include "game/base/LazySingleton.h"
#include "game/base/SceneObjectExtensions.h"
#include "game/base/Singleton.h"
#include "game/core/GameWorld.h"
#include "game/core/Loader.h"
#include "tests/support/TempDir.h"

namespace {

using engine::GameObject;

// speed is described, so templates can set it and copies carry it over. created is not described;
// it counts OnCreate calls, which tells a prototype (0) from a live copy (1).
class Controller : public engine::Component {
public:
    int speed = 0;
    int created = 0;
    static void Describe(engine::TypeBuilder& t) { t.Field("speed", &Controller::speed); }
    void OnCreate() override { ++created; }
};

class Window : public engine::Component {
public:
    int order = 0;
    static void Describe(engine::TypeBuilder& t) { t.Field("order", &Window::order); }
};
// Both inherit Window's Describe; they give a search by the base type two different classes to
// find.
class FirstWindow : public Window {};
class OtherWindow : public Window {};

class Gate : public game::Singleton<Gate> {};
class Clock : public game::LazySingleton<Clock> {};
// Reaches its own instance while it is being created.
class EagerClock : public game::LazySingleton<EagerClock> {
public:
    // The exception is caught here so that the creation under way can finish; its text is kept for
    // the test to read afterwards.
    void OnCreate() override {
        try {
            EagerClock::Instance();
        } catch (const std::logic_error& e) {
            error = e.what();
        }
    }
    std::string error;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's own types are the builder's; only the tests' are added here.
        registry.Register<Controller>("Controller")
            .Register<FirstWindow>("FirstWindow")
            .Register<OtherWindow>("OtherWindow");
        registry.RegisterStruct<Window>("Window");
        world.CreateScene("test");
    }
    void Write(const std::string& path, const std::string& text) { tmp.Write(path, text); }
    void Frame() { world.Step(1.0F / 60); }

    // The order of these members matters, because they are initialised from top to bottom: dir
    // reads tmp, game reads dir, and the references below read game. Destruction runs backwards,
    // so the game is gone before the temporary folder object.
    test_support::TempDir tmp;
    std::filesystem::path dir = tmp.path();
    static game::GameWorldOptions OptionsFor(const std::filesystem::path& resources) {
        game::GameWorldOptions options;
        options.resourcesDir = resources;
        return options;
    }

    game::GameWorld game{OptionsFor(dir)};
    engine::TypeRegistry& registry = game.registry();
    engine::World& world = game.world();
    engine::Resources* resources = &game.resources();
};

TEST_F(CoreTest, LoadGivesThePrototypeAndCreateALiveCopy) {
    Write("Main/Windows.json",
          R"({"name": "Windows", "components": [{"type": "Controller", "speed": 3}]})");
    Controller* prototype = game::Assets::Load<Controller>("Main/Windows");
    EXPECT_EQ(prototype->speed, 3);
    // A prototype has its fields filled in, but OnCreate has not run on it.
    EXPECT_EQ(prototype->created, 0);
    Controller* live = game::Assets::Create(prototype);
    ASSERT_NE(live, prototype);
    EXPECT_EQ(live->speed, 3);
    EXPECT_EQ(live->created, 1);
    EXPECT_TRUE(live->gameObject().activeInHierarchy());
    Controller* immortal = game::Assets::CreateImmortal<Controller>("Main/Windows");
    EXPECT_TRUE(world.IsPersistent(immortal->gameObject()));
    EXPECT_FALSE(world.IsPersistent(live->gameObject()));
}

TEST_F(CoreTest, MissingResourcesRaiseTheirOwnErrors) {
    Write("Main/Plain.json", R"({"name": "Plain"})");
    // Caught by hand because the text is checked too; FAIL covers the case where nothing is
    // raised.
    try {
        game::Assets::Load<Controller>("Main/Nothing");
        FAIL();
    } catch (const game::NullResourcesLoadException& e) {
        EXPECT_STREQ(e.what(), "File Main/Nothing not found.");
    }
    // A template without the asked type counts as nothing being there.
    EXPECT_THROW(game::Assets::Load<Controller>("Main/Plain"), game::NullResourcesLoadException);
    try {
        // Create with a path raises another type than Load does for the same missing file, so
        // callers have to catch the one that fits the call.
        game::Assets::Create<Controller>("Main/Nothing");
        FAIL();
    } catch (const game::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "Asset at path \"Main/Nothing\" not found");
    }
    try {
        // The cast picks the overload that takes a prototype, so this reaches the null check and
        // not a path lookup.
        game::Assets::Create<Controller>(static_cast<Controller*>(nullptr));
        FAIL();
    } catch (const game::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "Asset is null, it cant be instantiated");
    }
    // A missing folder raises; it does not come back as an empty list.
    EXPECT_THROW(game::Assets::LoadAll<Window>("UI/Windows"), game::NullResourcesLoadException);
    EXPECT_THROW(game::Assets::Load<game::TextAsset>("ext_config/none"),
                 game::NullResourcesLoadException);
}

TEST_F(CoreTest, LoadAllFindsEveryTemplateOfTheBaseType) {
    Write("UI/Windows/Main.json", R"({"name": "Main", "components": [{"type": "FirstWindow"}]})");
    Write("UI/Windows/Other.json", R"({"name": "Other", "components": [{"type": "OtherWindow"}]})");
    // Has no Window component, so three files give two results.
    Write("UI/Windows/Decor.json", R"({"name": "Decor"})");
    const auto windows = game::Assets::LoadAll<Window>("UI/Windows");
    ASSERT_EQ(windows.size(), 2U);
    // The indices rely on Main coming before Other in the result.
    EXPECT_NE(dynamic_cast<FirstWindow*>(windows[0]), nullptr);
    EXPECT_NE(dynamic_cast<OtherWindow*>(windows[1]), nullptr);
}

TEST_F(CoreTest, CreateOfAChildComponentReturnsTheCopysCounterpart) {
    Write("UI/Panel.json", R"({"name": "Panel", "children": [{"name": "Body", "children": [
        {"name": "Knob", "components": [{"type": "Controller", "speed": 1}, {"type": "Controller", "speed": 2}]}]}]})");
    // Knob carries two Controllers, so finding the counterpart by type alone would not do: speed 2
    // shows that the second one was matched and not the first.
    GameObject& proto = resources->Prototype(world, *resources->FindTemplate("UI/Panel"));
    std::vector<Controller*> controllers;
    // The path given to Find starts below the root, so Panel is not part of it.
    proto.transform().Find("Body/Knob")->gameObject().GetComponents(controllers);
    Controller* copy = game::Assets::Create(controllers[1]);
    EXPECT_EQ(copy->speed, 2);
    EXPECT_EQ(copy->gameObject().name(), "Knob");
    EXPECT_NE(&copy->gameObject(), &controllers[1]->gameObject());
}

TEST_F(CoreTest, BytesLoadRaw) {
    // The explicit length is needed because the zero byte would otherwise end the string after one
    // character. Zero and 0xFF must both come through unchanged.
    Write("ext_config/configs/packed_bundle.bytes", std::string("\x01\x00\xff", 3));
    const game::TextAsset asset =
        game::Assets::Load<game::TextAsset>("ext_config/configs/packed_bundle");
    EXPECT_EQ(asset.bytes, (std::vector<uint8_t>{1, 0, 255}));
}

TEST_F(CoreTest, LoadAsyncWaitsAFrameAndGivesNoneForAnotherType) {
    Write("Main/Windows.json", R"({"name": "Windows", "components": [{"type": "Controller"}]})");
    Write("Main/Plain.json", R"({"name": "Plain"})");
    GameObject& host = world.CreateGameObject("host");
    auto& c = host.AddComponent<Controller>();
    Controller* found = nullptr;
    // Starts as a non-null pointer, so the nullptr found below must have been written by the
    // routine.
    Controller* other = reinterpret_cast<Controller*>(&c);  // must be overwritten with none
    // The routine writes through the reference when it finishes, so found has to outlive the frame
    // in which that happens.
    c.StartRoutine(game::Assets::LoadAsync<Controller>("Main/Windows", found));
    c.StartRoutine(game::Assets::LoadAsync<Controller>("Main/Plain", other));
    EXPECT_EQ(found, nullptr);
    Frame();
    EXPECT_NE(found, nullptr);
    // Unlike Load, which raises for a template without the asked type, LoadAsync reports it as
    // none.
    EXPECT_EQ(other, nullptr);
}

TEST_F(CoreTest, LoadAsyncOfABrokenTemplateRaisesTheNotFoundError) {
    // The file exists but its JSON breaks off, and it is reported just like a missing file.
    Write("Main/Broken.json", R"({"name": )");
    GameObject& host = world.CreateGameObject("host");
    auto& c = host.AddComponent<Controller>();
    Controller* found = nullptr;
    std::string error;
    // The lambda captures nothing and takes references as parameters on purpose: the lambda object
    // is gone when this statement ends, while the coroutine resumes in a later frame. Captures
    // would dangle by then; the test's own variables are still alive.
    c.StartRoutine([](std::string& error, Controller*& found) -> engine::Routine {
        try {
            co_await game::Assets::LoadAsync<Controller>("Main/Broken", found);
        } catch (const game::NullResourcesLoadException& e) {
            error = e.what();
        }
    }(error, found));
    // LoadAsync waits a frame and the outer routine goes on after it, so two frames are stepped
    // before looking.
    Frame();
    Frame();
    EXPECT_EQ(error, "File Main/Broken not found.");
    EXPECT_EQ(found, nullptr);
}

TEST_F(CoreTest, CreateAsyncMakesAnInstanceAndRefusesNone) {
    Write("Main/Windows.json", R"({"name": "Windows", "components": [{"type": "Controller"}]})");
    Write("Main/Plain.json", R"({"name": "Plain"})");
    GameObject& host = world.CreateGameObject("host");
    auto& c = host.AddComponent<Controller>();
    Controller* created = nullptr;
    Controller* immortal = nullptr;
    std::string error;
    c.StartRoutine(game::Assets::CreateAsync<Controller>("Main/Windows", created));
    c.StartRoutine(game::Assets::CreateImmortalAsync<Controller>("Main/Windows", immortal));
    // Main/Plain has no Controller, so there is nothing to instantiate. The text is the one for a
    // null asset and, unlike that of Create with a path, does not name the file.
    c.StartRoutine([](std::string& error) -> engine::Routine {
        try {
            Controller* none = nullptr;
            co_await game::Assets::CreateAsync<Controller>("Main/Plain", none);
        } catch (const game::NullReferenceError& e) {
            error = e.what();
        }
    }(error));
    Frame();
    Frame();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->created, 1);
    EXPECT_FALSE(world.IsPersistent(created->gameObject()));
    ASSERT_NE(immortal, nullptr);
    // Both routines used the same template, yet each made its own instance.
    EXPECT_NE(immortal, created);
    EXPECT_TRUE(world.IsPersistent(immortal->gameObject()));
    EXPECT_EQ(error, "Asset is null, it cant be instantiated");
}

TEST_F(CoreTest, SingletonFindsButNeverCreates) {
    EXPECT_EQ(Gate::Instance(), nullptr);
    // Asking for the instance must not leave an object behind either.
    EXPECT_TRUE(world.FindObjectsOfType<Gate>().empty());
    GameObject& obj = world.CreateGameObject("Gate");
    Gate& gate = obj.AddComponent<Gate>();
    EXPECT_EQ(Gate::Instance(), &gate);
    // Adding the component is enough to make its object persistent; the test never asks for that
    // itself.
    EXPECT_TRUE(world.IsPersistent(obj));
    world.Destroy(obj);
    // A frame is stepped so that the destruction is complete before the instance is asked for
    // again.
    Frame();
    EXPECT_EQ(Gate::Instance(), nullptr);
}

TEST_F(CoreTest, LazySingletonCreatesOnceWithItsName) {
    Clock* first = Clock::Instance();
    ASSERT_NE(first, nullptr);
    // The object made on first use is named after the class, followed by " (singleton)".
    EXPECT_EQ(first->gameObject().name(), "Clock (singleton)");
    EXPECT_TRUE(world.IsPersistent(first->gameObject()));
    EXPECT_EQ(Clock::Instance(), first);
    EXPECT_EQ(world.FindObjectsOfType<Clock>().size(), 1U);
}

TEST_F(CoreTest, LazySingletonReachedFromItsOwnCreationRaisesInsteadOfHanging) {
    // Instance starts the creation, OnCreate calls Instance again, and that inner call raises. The
    // outer call still returns a usable clock, and the error names the class.
    EagerClock* clock = EagerClock::Instance();
    ASSERT_NE(clock, nullptr);
    EXPECT_NE(clock->error.find("EagerClock"), std::string::npos) << clock->error;
    EXPECT_EQ(EagerClock::Instance(), clock);
    EXPECT_EQ(world.FindObjectsOfType<EagerClock>().size(), 1U);
}

TEST_F(CoreTest, SceneObjectExtensions) {
    GameObject& a = world.CreateGameObject("a");
    GameObject& b = world.CreateGameObject("b");
    Controller& c = game::SceneObjectExtensions::GetOrCreate<Controller>(a);
    EXPECT_EQ(&game::SceneObjectExtensions::GetOrCreate<Controller>(a), &c);
    a.transform().SetLocalPosition({1, 2, 3});
    b.transform().SetLocalPosition({10, 0, 0});
    // With true the world position is kept: x stays 1, so under a parent at 10 the local x becomes
    // -9.
    game::SceneObjectExtensions::SetParent(a, &b, true);
    EXPECT_FLOAT_EQ(a.transform().position().x, 1.0F);
    // Detaching with true brings the local x back to 1. Attaching with false then keeps that local
    // value, so the world x is 10 + 1 = 11.
    game::SceneObjectExtensions::SetParent(a, nullptr, true);
    game::SceneObjectExtensions::SetParent(a, &b, false);
    EXPECT_FLOAT_EQ(a.transform().position().x, 11.0F);
    a.SetLayer(8);
    // SetLayer takes a layer number and the mask holds one bit per layer, so layer 8 matches 1U <<
    // 8 and not 1U << 9.
    EXPECT_TRUE(game::SceneObjectExtensions::CompareLayers(a, engine::LayerMask{1U << 8}));
    EXPECT_FALSE(game::SceneObjectExtensions::CompareLayers(a, engine::LayerMask{1U << 9}));
    game::SceneObjectExtensions::Hide(a);
    EXPECT_FALSE(a.activeSelf());
    game::SceneObjectExtensions::Show(a);
    EXPECT_TRUE(a.activeSelf());
}

TEST_F(CoreTest, LoaderBringsUpTheGameSceneAndMovesTheBar) {
    Write("Scenes/loading.json", R"({"objects": [{"name": "Loader",
        "components": [{"type": "Loader", "_view": "View"}],
        "children": [{"name": "View", "components": [{"type": "LoaderView"}]}]}]})");
    Write("Scenes/game.json", R"({"objects": [{"name": "LevelHolder"}]})");
    world.LoadScene("loading", engine::LoadSceneMode::Single);
    game::Loader* loader = game::Loader::Instance();
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(loader->view(), nullptr);
    EXPECT_FLOAT_EQ(loader->view()->Amount(), 0.0F);
    int frames = 0;
    // The limit of ten frames makes a load that never finishes fail at the assertion below instead
    // of hanging the test.
    while (world.activeScene()->name() != "game" && frames < 10) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(world.activeScene()->name(), "game");
    EXPECT_FLOAT_EQ(loader->view()->Amount(), 0.1F);
    // The game scene is active already, but the loading scene stays open beside it until Close, so
    // the bar can go on moving.
    EXPECT_EQ(world.sceneCount(), 2);

    // Start-up's steps then move the bar and close the loading scene.
    loader->StartRoutine(loader->Load(nullptr, 0.5F));
    Frame();
    EXPECT_FLOAT_EQ(loader->view()->Amount(), 0.5F);
    // The scene count is read after a further frame, when the loading scene is gone and the game
    // scene is still the active one.
    loader->Close();
    Frame();
    EXPECT_EQ(world.sceneCount(), 1);
    EXPECT_EQ(world.GetSceneByName("loading"), nullptr);
    EXPECT_EQ(world.activeScene()->name(), "game");
}

}  // namespace
