// The world inspector, driven by keyboard through ImGui's io as a developer would drive it:
// find an object, narrow its fields, type a value. Every described field type it can edit is
// reached through the type registry alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/devui/Inspector.h"
#include "engine/resources/TypeRegistry.h"
#include "tests/engine/devui/ImGuiHarness.h"

namespace engine::test {
namespace {

class Base : public Component {
public:
    static void Describe(TypeBuilder& t) { t.Field("baseValue", &Base::baseValue); }
    int baseValue = 1;
};

// Fields of every kind the inspector types into, one of them inherited.
class Gauge final : public Base {
public:
    static void Describe(TypeBuilder& t) {
        Base::Describe(t);
        t.Field("count", &Gauge::count)
            .Field("limit", &Gauge::limit)
            .Field("ratio", &Gauge::ratio)
            .Field("precise", &Gauge::precise)
            .Field("label", &Gauge::label)
            .Field("offset", &Gauge::offset)
            .Field("mask", &Gauge::mask);
    }
    int count = 0;
    uint8_t limit = 0;
    float ratio = 0.0F;
    double precise = 0.0;
    std::string label = "old";
    Vec3 offset{0.0F};
    LayerMask mask;
};

class InspectorTest : public ::testing::Test {
protected:
    InspectorTest() { registry.Register<Gauge>("Gauge"); }

    void Draw() { inspector.Draw(world, nullptr); }
    std::function<void()> draw = [this] { Draw(); };

    // The keys of the whole path: the find box has the keyboard once the window shows; Enter
    // selects; Tab goes back to the find box, then to the fields filter, then to the one field
    // left, selecting its text for typing.
    void Edit(const char* find, const char* field, const char* value) {
        ui.Frames(2, draw);
        ui.Type(find, draw);
        ui.Press(ImGuiKey_Enter, draw);
        ui.Press(ImGuiKey_Tab, draw);
        ui.Press(ImGuiKey_Tab, draw);
        ui.Type(field, draw);
        ui.Press(ImGuiKey_Tab, draw);
        ui.Type(value, draw);
        ui.Press(ImGuiKey_Enter, draw);
    }

    ImGuiHarness ui;
    TypeRegistry registry;
    World world;
    Inspector inspector{registry};
};

struct FieldCase {
    const char* name;
    const char* field;
    const char* typed;
    std::function<bool(const Gauge&)> holds;
};

class InspectorFieldTest : public InspectorTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(InspectorFieldTest, TypingIntoTheOneFieldLeftByTheFilterChangesTheComponent) {
    const FieldCase& c = GetParam();
    GameObject& root = world.CreateGameObject("Root");
    GameObject& target = world.CreateGameObject("Target", &root.transform());
    auto& gauge = target.AddComponent<Gauge>();
    ASSERT_FALSE(c.holds(gauge));
    Edit("target", c.field, c.typed);
    ASSERT_EQ(inspector.selected(), &target);
    EXPECT_TRUE(c.holds(gauge)) << c.field << " did not take \"" << c.typed << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InspectorFieldTest,
    ::testing::Values(
        FieldCase{"Int", "count", "42", [](const Gauge& g) { return g.count == 42; }},
        FieldCase{"Byte", "limit", "200", [](const Gauge& g) { return g.limit == 200; }},
        FieldCase{"Float", "ratio", "2.5", [](const Gauge& g) { return g.ratio == 2.5F; }},
        FieldCase{"Double", "precise", "0.125", [](const Gauge& g) { return g.precise == 0.125; }},
        FieldCase{"String", "label", "new", [](const Gauge& g) { return g.label == "new"; }},
        FieldCase{"VectorFirstComponent", "offset", "7",
                  [](const Gauge& g) { return g.offset == Vec3(7.0F, 0.0F, 0.0F); }},
        FieldCase{"LayerMaskInHex", "mask", "FF",
                  [](const Gauge& g) { return g.mask.value == 0xFFU; }},
        FieldCase{"Inherited", "baseValue", "9", [](const Gauge& g) { return g.baseValue == 9; }}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

struct FindCase {
    const char* name;
    const char* typed;
    const char* selects;  // none: nothing is selected
};

class InspectorFindTest : public InspectorTest, public ::testing::WithParamInterface<FindCase> {};

// Objects, in depth-first order: "PlayerCamera", then "Level" with the children "Player"
// (tagged "Player") and "Hero" (tagged "Runner").
TEST_P(InspectorFindTest, EnterSelectsTheFirstObjectCalledOrTaggedSoOrElseTheFirstHoldingIt) {
    const FindCase& c = GetParam();
    world.CreateGameObject("PlayerCamera");
    GameObject& level = world.CreateGameObject("Level");
    world.CreateGameObject("Player", &level.transform()).SetTag("Player");
    world.CreateGameObject("Hero", &level.transform()).SetTag("Runner");
    ui.Frames(2, draw);
    ui.Type(c.typed, draw);
    ui.Press(ImGuiKey_Enter, draw);
    if (c.selects == nullptr) {
        EXPECT_EQ(inspector.selected(), nullptr);
        return;
    }
    ASSERT_NE(inspector.selected(), nullptr) << "nothing selected for \"" << c.typed << "\"";
    EXPECT_EQ(inspector.selected()->name(), c.selects);
}

INSTANTIATE_TEST_SUITE_P(
    Names, InspectorFindTest,
    ::testing::Values(FindCase{"ExactNameBeatsAnEarlierPartialOne", "player", "Player"},
                      FindCase{"PartialNameInTreeOrder", "playerc", "PlayerCamera"},
                      FindCase{"Tag", "RUNNER", "Hero"},
                      FindCase{"PartOfAChildsName", "ero", "Hero"},
                      FindCase{"NothingHoldsIt", "nowhere", nullptr}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST_F(InspectorTest, ADestroyedSelectionIsLetGo) {
    GameObject& target = world.CreateGameObject("Target");
    ui.Frames(2, draw);
    ui.Type("target", draw);
    ui.Press(ImGuiKey_Enter, draw);
    ASSERT_EQ(inspector.selected(), &target);
    world.DestroyImmediate(target);
    ui.Frames(2, draw);  // draws the pane of a selection that is gone
    EXPECT_EQ(inspector.selected(), nullptr);
}

}  // namespace
}  // namespace engine::test
