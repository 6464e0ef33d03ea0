/*
 * Builds game objects from JSON templates written to a temporary directory and checks what comes
 * out, from bound fields to error messages. A test writes its JSON first, then asks for it by path
 * without the extension; the template is found, instantiated into the fixture's world and
 * inspected. Two small components supply the fields to bind, and their Describe functions set the
 * names the JSON may use. Component, struct and enum types go into the registry before the loader
 * is built on it. Bad input is expected to throw TemplateError and to leave no roots in the scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempDir.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::TemplateError;

// JSON gives the member's name, not its number; the name table comes from RegisterEnum in SetUp.
enum class Mode { Walk = 0, Swim = 1, Fly = 2 };

// A plain struct used as a component field, so it has its own Describe and is registered apart
// from the components.
struct Settings {
    float duration = 0;
    std::string curve;
    static void Describe(engine::TypeBuilder& t) {
        t.Field("duration", &Settings::duration).Field("curve", &Settings::curve);
    }
};

// Holds one field for each kind of value under test. The defaults differ from the values in the
// JSON of the binding test, so a field that was skipped shows up there.
class Probe : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    engine::Vec3 offset{0};
    engine::Color tint{0};
    // The first argument is w, so this is the identity rotation.
    engine::Quat turn{1, 0, 0, 0};
    engine::LayerMask mask;
    Mode mode = Mode::Walk;
    std::vector<float> steps;
    Ref<GameObject> target;
    Settings settings;
    engine::TemplateRef spawn;
    // This field and the counter below are left out of Describe: they record what the lifecycle
    // did and are not template data.
    bool targetSetAtCreate = false;
    int created = 0;

    static void Describe(engine::TypeBuilder& t) {
        t.Field("flag", &Probe::flag)
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("turn", &Probe::turn)
            .Field("mask", &Probe::mask)
            .Field("mode", &Probe::mode)
            .Field("steps", &Probe::steps)
            .Field("target", &Probe::target)
            .Field("settings", &Probe::settings)
            .Field("spawn", &Probe::spawn);
    }
    // Counting calls rather than setting a flag lets a test tell "not yet" (0) and "once" (1) from
    // a repeated call. The target is sampled here because a later look could not show whether it
    // was bound before creation.
    void OnCreate() override {
        ++created;
        targetSetAtCreate = static_cast<bool>(target);
    }
};

// Covers references that need more than one object: a reference to a component, and a list of
// object references. In both cases the JSON gives object paths.
class Linker : public engine::Component {
public:
    // The path in the JSON leads to an object, and the reference then resolves to the Probe on
    // that object. An object with no Probe is an error, which one of the bad cases checks.
    Ref<Probe> probe;
    std::vector<Ref<GameObject>> items;
    static void Describe(engine::TypeBuilder& t) {
        t.Field("probe", &Linker::probe).Field("items", &Linker::items);
    }
};

class TemplateTest : public ::testing::Test {
protected:
    // A layer index that the fixture's world names itself. A world without that name cannot
    // resolve "Ground", and one test depends on this.
    static constexpr int kGround = 8;

    void SetUp() override {
        registry.Register<Probe>("Probe").Register<Linker>("Linker");
        registry.RegisterStruct<Settings>("Settings");
        registry.RegisterEnum<Mode>(
            {{"Walk", Mode::Walk}, {"Swim", Mode::Swim}, {"Fly", Mode::Fly}});
        resources = std::make_unique<engine::Resources>(root, registry);
        world.layers().Name(kGround, "Ground");  // a game's own layer
        // RootCount dereferences the active scene, so one must exist before the test body runs.
        world.CreateScene("test");
    }
    // Takes the path as templates refer to it and adds the extension: "Race/Fan" becomes
    // Race/Fan.json below the temporary root.
    void Write(const std::string& path, const std::string& text) {
        tmp.Write(path + ".json", text);
    }
    // Finds and builds in one go. A TemplateError from either call passes through to the caller,
    // which the bad cases rely on.
    GameObject& Make(const std::string& path) {
        const engine::Template* tpl = resources->FindTemplate(path);
        EXPECT_NE(tpl, nullptr) << path;
        return resources->Instantiate(world, *tpl);
    }
    // Taken before and after a failed build to show that no root object was left over.
    size_t RootCount() const { return world.activeScene()->roots().size(); }

    // Declared first because root is initialised from it, and members are built in declaration
    // order.
    test_support::TempDir tmp;
    std::filesystem::path root = tmp.path();
    engine::TypeRegistry registry;
    engine::World world;
    // Declared last, so it is destroyed first, while the registry and the world it worked with
    // still exist.
    std::unique_ptr<engine::Resources> resources;
};

TEST_F(TemplateTest, BindsEveryFieldKind) {
    // Written because the "spawn" field below names this template.
    Write("Race/Blades", R"({"name": "Blades"})");
    Write("Race/Fan", R"({
      "name": "Fan", "layer": "Ground", "tag": "Player",
      "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
      "components": [{"type": "Probe", "flag": true, "count": -7, "speed": 6.5, "label": "hi",
                      "offset": [1, 0, -1], "tint": "#FF000080", "turn": [0, 0, 0, 1],
                      "mask": ["Ground", "Water"], "mode": "Swim", "steps": [1, 2.5],
                      "target": "View/Pivot", "settings": {"duration": 0.25, "curve": "out"},
                      "spawn": "Race/Blades"}],
      "children": [{"name": "View", "children": [{"name": "Pivot"}]}]
    })");
    GameObject& fan = Make("Race/Fan");
    auto* p = fan.GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(fan.layer(), kGround);
    EXPECT_EQ(fan.tag(), "Player");
    EXPECT_FLOAT_EQ(fan.transform().localPosition().z, 3.0F);
    // A yaw of 90 degrees turns forward, which is +z, onto +x, so the x component is 1.
    EXPECT_NEAR((fan.transform().rotation() * engine::kForward).x, 1.0F, 1e-5);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->speed, 6.5F);
    EXPECT_EQ(p->label, "hi");
    EXPECT_FLOAT_EQ(p->offset.z, -1.0F);
    EXPECT_FLOAT_EQ(p->tint.r, 1.0F);
    // The last two hex digits are alpha: 80 in hex is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->tint.a, 128.0F / 255.0F, 1e-6);
    EXPECT_TRUE(p->mask.Contains(kGround));
    EXPECT_TRUE(p->mask.Contains(engine::Layers::kWater));
    // Layer 0 was not listed, so its bit must stay clear; this would catch a mask that simply
    // holds everything.
    EXPECT_FALSE(p->mask.Contains(0));
    EXPECT_EQ(p->mode, Mode::Swim);
    EXPECT_EQ(p->steps, (std::vector<float>{1.0F, 2.5F}));
    // Stops the test if the reference is empty, since the next line dereferences it.
    ASSERT_TRUE(p->target);
    // "View/Pivot" is looked up from the object that carries the component, so it starts at a
    // child of Fan without naming Fan.
    EXPECT_EQ(p->target->name(), "Pivot");
    EXPECT_FLOAT_EQ(p->settings.duration, 0.25F);
    EXPECT_EQ(p->settings.curve, "out");
    ASSERT_TRUE(p->spawn);
    // The field holds the template itself, not an object built from it.
    EXPECT_EQ(p->spawn.target->path(), "Race/Blades");
    // The lifecycle starts only once the whole tree is bound.
    EXPECT_EQ(p->created, 1);
    EXPECT_TRUE(p->targetSetAtCreate);
}

TEST_F(TemplateTest, NestedInstanceTakesOverridesWithoutDuplicatingComponents) {
    // The inner template's own values are 1 and "base" on the root and 10 on Handle. The outer
    // template changes some of them, so each surviving number shows where it came from.
    Write("UI/Slider", R"({"name": "Slider",
      "components": [{"type": "Probe", "count": 1, "label": "base"}],
      "children": [{"name": "Handle", "components": [{"type": "Probe", "count": 10}]}]})");
    // Keys beside "instance" change the root of the nested template, while "overrides" is keyed by
    // the child's path below that root. The Linker paths start at Window and use the instance's
    // new name, SliderControl, so references have to be resolved against the finished tree.
    Write("UI/Window", R"({"name": "Window",
      "components": [{"type": "Linker", "probe": "View/SliderControl/Handle",
                      "items": ["View", "View/SliderControl"]}],
      "children": [{"name": "View", "children": [
        {"instance": "UI/Slider", "name": "SliderControl",
         "components": [{"type": "Probe", "count": 2}],
         "overrides": {"Handle": {"active": false, "components": [{"type": "Probe", "count": 20}]}}}
      ]}]})");
    GameObject& window = Make("UI/Window");
    engine::Transform* slider = window.transform().Find("View/SliderControl");
    ASSERT_NE(slider, nullptr);
    std::vector<Probe*> probes;
    slider->gameObject().GetComponents(probes);
    // The outer Probe entry must merge into the Probe that the inner template already has; adding
    // a second one would give 2 here.
    ASSERT_EQ(probes.size(), 1U);
    EXPECT_EQ(probes[0]->count, 2);
    EXPECT_EQ(probes[0]->label, "base");  // fields not overridden keep the inner template's value
    GameObject& handle = slider->Find("Handle")->gameObject();
    EXPECT_FALSE(handle.activeSelf());
    EXPECT_EQ(handle.GetComponent<Probe>()->count, 20);
    EXPECT_EQ(handle.GetComponent<Probe>()->created, 0);  // inactive: not created
    auto* linker = window.GetComponent<Linker>();
    ASSERT_TRUE(linker->probe);
    // The reference is bound although Handle is inactive and its Probe has not been created.
    EXPECT_EQ(linker->probe.get(), handle.GetComponent<Probe>());
    ASSERT_EQ(linker->items.size(), 2U);
    EXPECT_EQ(linker->items[1]->name(), "SliderControl");
}

TEST_F(TemplateTest, InactiveRootCreatesNothingUntilActivated) {
    Write("A", R"({"name": "A", "active": false, "components": [{"type": "Probe"}]})");
    GameObject& a = Make("A");
    EXPECT_FALSE(a.activeSelf());
    EXPECT_EQ(a.GetComponent<Probe>()->created, 0);
    // Activation alone triggers creation; no world step is needed in between.
    a.SetActive(true);
    EXPECT_EQ(a.GetComponent<Probe>()->created, 1);
}

// One broken template and the fragments its error message has to contain. The label serves as the
// test's name and as the prefix of failure texts.
struct BadCase {
    const char* label;
    const char* json;
    std::vector<std::string> mentions;  // what the message must name
    // GoogleTest finds this function by argument-dependent lookup and prints the label instead of
    // the raw bytes of the struct.
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }
};

class TemplateErrorTest : public TemplateTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(TemplateErrorTest, FailsWithOneClearMessageAndLeavesNothingBehind) {
    const BadCase& c = GetParam();
    // Both helper templates are written for every case, though only some refer to them. Loop
    // instantiates itself, which gives the cycle case its endless nesting.
    Write("Inner", R"({"name": "Inner", "children": [{"name": "Deep"}]})");
    Write("Loop", R"({"name": "Loop", "children": [{"instance": "Loop"}]})");
    Write("Bad", c.json);
    const size_t before = RootCount();
    try {
        Make("Bad");
        // Reached only if the build succeeded. FAIL returns from the test body, so the checks
        // after the catch block do not run.
        FAIL() << c.label << ": no error";
    } catch (const TemplateError& e) {
        const std::string message = e.what();
        // Fragments are searched for separately, so the wording around them and their order may
        // change without breaking a case.
        for (const std::string& m : c.mentions) {
            EXPECT_NE(message.find(m), std::string::npos)
                << c.label << ": '" << message << "' lacks '" << m << "'";
        }
    }
    // One frame lets any deferred destruction finish before the roots are counted again.
    world.Step(1.0F / 60);
    EXPECT_EQ(RootCount(), before) << c.label;
}

// Each case breaks one thing and names the parts that let an author find it: the file, the
// object's path from the template root such as 'Fan/Blade', the component and the field. A
// misspelt key counts as an error at node, component and struct level rather than being ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrorTest,
    ::testing::Values(
        BadCase{
            "misspelt field",
            R"({"name": "Fan", "children": [{"name": "Blade", "components": [{"type": "Probe", "speeed": 1}]}]})",
            {"Bad.json", "object 'Fan/Blade'", "component 'Probe'", "field 'speeed'",
             "unknown field"}},
        BadCase{"mistyped field",
                R"({"name": "Fan", "components": [{"type": "Probe", "count": "three"}]})",
                {"Bad.json", "object 'Fan'", "field 'count'", "whole number"}},
        BadCase{"unknown component",
                R"({"name": "Fan", "components": [{"type": "Prob"}]})",
                {"Bad.json", "object 'Fan'", "unknown component 'Prob'"}},
        BadCase{"broken child reference",
                R"({"name": "Fan", "components": [{"type": "Probe", "target": "Nope/Pivot"}]})",
                {"Bad.json", "object 'Fan'", "field 'target'", "Nope/Pivot"}},
        BadCase{"reference without the component",
                R"({"name": "Fan", "components": [{"type": "Linker", "probe": ""}]})",
                {"Bad.json", "field 'probe'", "no component"}},
        BadCase{"broken template reference",
                R"({"name": "Fan", "components": [{"type": "Probe", "spawn": "Race/None"}]})",
                {"Bad.json", "field 'spawn'", "Race/None"}},
        BadCase{"unknown instance",
                R"({"name": "Fan", "children": [{"instance": "Nowhere"}]})",
                {"Bad.json", "object 'Fan'", "Nowhere"}},
        BadCase{
            "cycle", R"({"name": "Fan", "children": [{"instance": "Loop"}]})", {"contains itself"}},
        BadCase{
            "override of a missing child",
            R"({"name": "Fan", "children": [{"instance": "Inner", "overrides": {"Shallow": {"active": false}}}]})",
            {"Bad.json", "Shallow"}},
        BadCase{"unknown layer", R"({"name": "Fan", "layer": "Lava"})", {"Bad.json", "Lava"}},
        BadCase{"unknown enum member",
                R"({"name": "Fan", "components": [{"type": "Probe", "mode": "Dig"}]})",
                {"field 'mode'", "Dig"}},
        BadCase{"unknown node key", R"({"name": "Fan", "childs": []})", {"Bad.json", "childs"}},
        BadCase{"struct field",
                R"({"name": "Fan", "components": [{"type": "Probe", "settings": {"duraton": 1}}]})",
                {"field 'settings'", "duraton"}},
        BadCase{"not JSON", R"({"name": "Fan",)", {"Bad.json", "not valid JSON"}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so
        // "misspelt field" becomes "misspelt_field". Labels must still differ after this
        // replacement, because duplicate names are rejected.
        std::string name = info.param.label;
        for (char& ch : name) {
            // The cast matters because std::isalnum is undefined for negative values, which a
            // plain char may hold.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST_F(TemplateTest, LayerNamesAreTheBuildingWorldsOwn) {
    Write("Floor", R"({"name": "Floor", "layer": "Ground",
                      "components": [{"type": "Probe", "mask": ["Ground"]}]})");
    Write("Masked", R"({"name": "Masked", "components": [{"type": "Probe", "mask": ["Ground"]}]})");
    engine::World bare;  // knows the engine's layers only
    bare.CreateScene("bare");
    const engine::Template* floor = resources->FindTemplate("Floor");
    // Finding the template succeeds; only building it fails. Layer names are therefore resolved
    // against the world passed in, not when the file is read.
    EXPECT_THROW(resources->Instantiate(bare, *floor), TemplateError);
    // The same rule for a mask field, with no layer on the object that could fail first.
    EXPECT_THROW(resources->Instantiate(bare, *resources->FindTemplate("Masked")), TemplateError);
    EXPECT_TRUE(bare.activeScene()->roots().empty()) << "a failed build leaves nothing";
    // The same Template object that failed for the other world builds here, so the failed attempt
    // did not spoil it.
    GameObject& made = resources->Instantiate(world, *floor);
    EXPECT_EQ(made.layer(), kGround);
    EXPECT_EQ(made.GetComponent<Probe>()->mask, engine::LayerMask::Of(kGround));
}

TEST_F(TemplateTest, PrototypeStaysInactiveAndRemembersItsTemplate) {
    Write("P", R"({"name": "P", "components": [{"type": "Probe", "count": 4}]})");
    const engine::Template* tpl = resources->FindTemplate("P");
    GameObject& proto = resources->Prototype(world, *tpl);
    EXPECT_FALSE(proto.activeInHierarchy());
    EXPECT_EQ(proto.GetComponent<Probe>()->created, 0);
    // A second request returns the same object instead of building another prototype.
    EXPECT_EQ(&resources->Prototype(world, *tpl), &proto);
    EXPECT_EQ(resources->SourceOf(proto), tpl);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
    // Not even a search that takes inactive objects finds the loader's stock.
    EXPECT_EQ(world.FindObjectOfType<Probe>(true), nullptr);
    EXPECT_TRUE(world.FindObjectsOfType<Probe>(true).empty());
    // This instance is inactive too, yet the search below returns it and not the prototype. Being
    // inactive is thus not what hides the prototype.
    GameObject& live = resources->Instantiate(world, *tpl);
    live.SetActive(false);
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true),
              std::vector<Probe*>{live.GetComponent<Probe>()});
}

TEST_F(TemplateTest, SceneTemplateBuildsRootsWithSceneReferences) {
    // A scene file lists several roots under "objects". The leading slash makes a path start at
    // the scene's roots, which Loader needs because Canvas is its sibling and not its child.
    Write("Scenes/menu", R"({"objects": [
        {"name": "Canvas", "children": [{"name": "Bar"}]},
        {"name": "Loader", "components": [{"type": "Probe", "target": "/Canvas/Bar"}]}]})");
    // Has to be set before LoadScene, which calls it to fill the new scene; the name "menu" leads
    // to Scenes/menu.json.
    world.SetSceneBuilder(
        [this](engine::World& w, engine::Scene& s) { resources->BuildScene(w, s); });
    engine::Scene& scene = world.LoadScene("menu", engine::LoadSceneMode::Additive);
    ASSERT_EQ(scene.roots().size(), 2U);
    // Roots keep the order of the file, so index 1 is Loader.
    auto* probe = scene.roots()[1]->GetComponent<Probe>();
    ASSERT_TRUE(probe->target);
    EXPECT_EQ(probe->target->name(), "Bar");
    EXPECT_EQ(probe->created, 1);
}

TEST_F(TemplateTest, MissingSceneIsAClearError) {
    world.SetSceneBuilder(
        [this](engine::World& w, engine::Scene& s) { resources->BuildScene(w, s); });
    EXPECT_THROW(world.LoadScene("nowhere", engine::LoadSceneMode::Additive), TemplateError);
    // The scene whose build threw must not stay registered under its name.
    EXPECT_EQ(world.GetSceneByName("nowhere"), nullptr);
}

TEST_F(TemplateTest, ResourcePathsStayInsideTheRoot) {
    // The file really exists, so an empty result below means the path was refused and not merely
    // that nothing was there.
    std::ofstream(root.parent_path() / "outside.json") << "{}";
    EXPECT_FALSE(resources->FindFile("../outside", ".json"));
    EXPECT_FALSE(resources->FindFile("/etc/passwd", ""));
    // An empty path segment is refused as well.
    EXPECT_FALSE(resources->FindFile("a//b", ".json"));
    EXPECT_EQ(resources->FindTemplate("../outside"), nullptr);
    // The file lies outside the fixture's directory, so the test removes it itself.
    std::filesystem::remove(root.parent_path() / "outside.json");
}

TEST_F(TemplateTest, FindTemplatesListsAFolderAndItsSubfoldersInPathOrder) {
    // B is written before A, so the expected order cannot come from the order of creation.
    Write("UI/Windows/B", R"({"name": "B"})");
    Write("UI/Windows/A", R"({"name": "A"})");
    Write("UI/Windows/Sub/C", R"({"name": "C"})");
    Write("UI/Other/D", R"({"name": "D"})");
    // Lies in the searched folder but has another extension, so it must not be counted among the
    // three.
    tmp.Write("UI/Windows/notes.txt", "not a template");
    const auto found = resources->FindTemplates("UI/Windows");
    ASSERT_EQ(found.size(), 3U);
    EXPECT_EQ(found[0]->path(), "UI/Windows/A");
    EXPECT_EQ(found[1]->path(), "UI/Windows/B");
    EXPECT_EQ(found[2]->path(), "UI/Windows/Sub/C");
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(resources->FindTemplates("UI/Nowhere").empty());
}

}  // namespace
