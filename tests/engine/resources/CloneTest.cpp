/*
 * Checks that cloning a live object tree gives a separate copy: described fields are carried over,
 * references into the tree are redirected to the copy, and references leading out of it keep their
 * target. The fixture registers the types, opens a scene and holds the Resources that does the
 * copying; the tests build a source tree, clone it and compare. Kinds supplies the field values,
 * while Recorder logs lifecycle calls into a Journal outside the tree, so source and copy write to
 * one list. Registration has to come before cloning, because an unregistered component type makes
 * Clone throw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;

enum class Mode { Walk = 0, Swim = 1, Fly = 2 };

struct Leg {
    float length = 0;
    Ref<GameObject> foot;
    static void Describe(engine::TypeBuilder& t) {
        t.Field("length", &Leg::length).Field("foot", &Leg::foot);
    }
};

// One field of every kind a template can describe.
class Kinds : public Component {
public:
    bool flag = false;
    int count = 0;
    uint32_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    engine::Vec2 size{0};
    engine::Vec3 offset{0};
    engine::Color tint{0};
    engine::Quat turn{1, 0, 0, 0};
    engine::LayerMask mask;
    Mode mode = Mode::Walk;
    std::vector<float> steps;
    std::vector<std::string> names;
    Leg leg;
    std::vector<Leg> legs;
    // These four come in pairs: the test aims inside and peer at targets within the cloned tree,
    // which must be redirected, and outside and stranger at targets beyond it, which must not.
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<Kinds> peer;
    Ref<Kinds> stranger;
    std::vector<Ref<GameObject>> items;
    engine::TemplateRef spawn;
    engine::AnimationCurve curve;
    int runtimeOnly = 0;  // not a field: a copy starts from the default

    // A field reaches the copy by being listed here. To cover another kind, add it here, give it a
    // non-default value in the field test and add a case to that test's table; without the case a
    // lost value would go unnoticed.
    static void Describe(engine::TypeBuilder& t) {
        t.Field("flag", &Kinds::flag)
            .Field("count", &Kinds::count)
            .Field("big", &Kinds::big)
            .Field("speed", &Kinds::speed)
            .Field("precise", &Kinds::precise)
            .Field("label", &Kinds::label)
            .Field("size", &Kinds::size)
            .Field("offset", &Kinds::offset)
            .Field("tint", &Kinds::tint)
            .Field("turn", &Kinds::turn)
            .Field("mask", &Kinds::mask)
            .Field("mode", &Kinds::mode)
            .Field("steps", &Kinds::steps)
            .Field("names", &Kinds::names)
            .Field("leg", &Kinds::leg)
            .Field("legs", &Kinds::legs)
            .Field("inside", &Kinds::inside)
            .Field("outside", &Kinds::outside)
            .Field("peer", &Kinds::peer)
            .Field("stranger", &Kinds::stranger)
            .Field("items", &Kinds::items)
            .Field("spawn", &Kinds::spawn)
            .Field("curve", &Kinds::curve);
    }
};

// Collects what the recorders of a copy do, from outside the copied subtree.
class Journal : public Component {
public:
    std::vector<std::string> lines;
};

// The journal reference is a described field, so a cloned recorder inherits it and logs to the
// same Journal as its source. That holds while the Journal sits outside the cloned tree.
class Recorder : public Component {
public:
    Ref<Journal> journal;
    Ref<Recorder> partner;
    int value = 0;
    static void Describe(engine::TypeBuilder& t) {
        t.Field("journal", &Recorder::journal)
            .Field("partner", &Recorder::partner)
            .Field("value", &Recorder::value);
    }
    void OnCreate() override {
        // Comparing roots tells whether the partner reference was already redirected when OnCreate
        // runs. If it were unset or still led to the source tree, the line would end in "partner?"
        // instead.
        const bool partnerInCopy = partner && &partner->transform().root() == &transform().root();
        Note("create " + std::to_string(value) + (partnerInCopy ? " partner here" : " partner?"));
    }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }

private:
    void Note(const std::string& what) {
        // Without a journal the message is dropped, so a recorder can exist before its journal is
        // assigned.
        if (journal) {
            journal->lines.push_back(name() + " " + what);
        }
    }
};

// Left out of the registrations in SetUp on purpose, so that cloning an object carrying it fails.
class Unlisted : public Component {};

class CloneTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.Register<Kinds>("Kinds").Register<Recorder>("Recorder");
        registry.RegisterStruct<Leg>("Leg").RegisterStruct<engine::AnimationCurve>(
            "AnimationCurve");
        registry.RegisterEnum<Mode>(
            {{"Walk", Mode::Walk}, {"Swim", Mode::Swim}, {"Fly", Mode::Fly}});
        world.CreateScene("test");
    }
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return parent != nullptr ? world.CreateGameObject(name, &parent->transform())
                                 : world.CreateGameObject(name);
    }
    GameObject& Clone(const GameObject& source, GameObject* parent = nullptr) {
        return resources.Clone(source, parent != nullptr ? &parent->transform() : nullptr);
    }
    // The path is relative to the given object, with slashes between levels, as in "Child/Foot".
    // The result of Find is dereferenced unchecked, so the path must exist.
    GameObject& Child(GameObject& o, const char* path) {
        return o.transform().Find(path)->gameObject();
    }
    size_t RootCount() const { return world.activeScene()->roots().size(); }

    engine::TypeRegistry registry;
    engine::World world;
    // Built from the registry, so it has to be declared after it: members are initialised in
    // declaration order.
    engine::Resources resources{"unused", registry};
};

TEST_F(CloneTest, EveryFieldKindCopiesAndReferencesIntoTheCopyPointAtTheCopy) {
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    GameObject& foot = Make("Foot", &child);
    GameObject& other = Make("Other");
    auto& k = root.AddComponent<Kinds>();
    auto& childKinds = child.AddComponent<Kinds>();
    auto& otherKinds = other.AddComponent<Kinds>();
    GameObject& gone = Make("Gone");
    // The reference is taken while the object lives and the object is destroyed right after, which
    // gives the items list an entry whose target is gone. The copy is expected to hold null there.
    Ref<GameObject> goneRef(gone);
    world.DestroyImmediate(gone);
    const engine::Template blades("Race/Blades", "Blades.json", nlohmann::json::object());

    // Values set on the live object, not read from any template.
    k.flag = true;
    k.count = -7;
    // Larger than 2147483647, the highest signed 32-bit value, so a copy that went through an int
    // would not preserve it.
    k.big = 4000000000U;
    k.speed = 6.5F;
    k.precise = 1e-9;
    k.label = "hi";
    k.size = {3, 4};
    k.offset = {1, 0, -1};
    k.tint = {1, 0.5F, 0.25F, 0.125F};
    k.turn = engine::EulerDegrees({0, 90, 0});
    k.mask = engine::LayerMask::Of(4);
    k.mode = Mode::Fly;
    k.steps = {1, 2.5F};
    k.names = {"a", "b"};
    k.leg = Leg{2, &foot};
    // One element points into the tree and one out of it, so redirection is checked per element,
    // inside structs inside a vector.
    k.legs = {Leg{1, &foot}, Leg{3, &other}};
    k.inside = &child;
    k.outside = &other;
    k.peer = &childKinds;
    k.stranger = &otherKinds;
    // Four situations in one list: a descendant, an outside object, a destroyed one and the cloned
    // root itself. The copy should hold its own foot, the same outside object, null and its own
    // root, in that order.
    k.items = {&foot, &other, goneRef, &root};
    k.spawn = engine::TemplateRef{"Race/Blades", &blades};
    k.curve = engine::AnimationCurve{{{0, 1}, {0.5F, 3}, {1, 0}}};
    k.runtimeOnly = 9;

    GameObject& copy = Clone(root);
    GameObject& childCopy = Child(copy, "Child");
    GameObject& footCopy = Child(copy, "Child/Foot");
    const Kinds& c = *copy.GetComponent<Kinds>();
    // Were both the same component, nearly every comparison below would pass without proving
    // anything.
    ASSERT_NE(&c, &k);

    // Pairs a field's name with its check, so one loop can test them all and a failure says which
    // field was lost.
    struct Case {
        const char* field;
        std::function<bool()> same;
    };
    const std::vector<Case> cases = {
        {"flag", [&] { return c.flag; }},
        {"count", [&] { return c.count == -7; }},
        {"big", [&] { return c.big == 4000000000U; }},
        {"speed", [&] { return c.speed == 6.5F; }},
        {"precise", [&] { return c.precise == 1e-9; }},
        {"label", [&] { return c.label == "hi"; }},
        {"size", [&] { return c.size == engine::Vec2(3, 4); }},
        {"offset", [&] { return c.offset == engine::Vec3(1, 0, -1); }},
        {"tint", [&] { return c.tint == engine::Color(1, 0.5F, 0.25F, 0.125F); }},
        {"turn", [&] { return c.turn == k.turn; }},
        {"mask", [&] { return c.mask.value == engine::LayerMask::Of(4).value; }},
        {"mode", [&] { return c.mode == Mode::Fly; }},
        {"steps",
         [&] {
             return c.steps == std::vector<float>{1, 2.5F};
         }},
        {"names",
         [&] {
             return c.names == std::vector<std::string>{"a", "b"};
         }},
        {"leg (struct with a reference inside)",
         [&] { return c.leg.length == 2 && c.leg.foot == &footCopy; }},
        {"legs",
         [&] {
             return c.legs.size() == 2 && c.legs[0].foot == &footCopy && c.legs[1].foot == &other &&
                    c.legs[1].length == 3;
         }},
        {"inside", [&] { return c.inside == &childCopy; }},
        {"outside", [&] { return c.outside == &other; }},
        {"peer", [&] { return c.peer == childCopy.GetComponent<Kinds>(); }},
        {"stranger", [&] { return c.stranger == &otherKinds; }},
        {"items",
         [&] {
             return c.items.size() == 4 && c.items[0] == &footCopy && c.items[1] == &other &&
                    c.items[2] == nullptr && c.items[3] == &copy;
         }},
        {"spawn", [&] { return c.spawn.target == &blades && c.spawn.path == "Race/Blades"; }},
        {"curve", [&] { return c.curve.keys == k.curve.keys; }},
        {"runtimeOnly (no field)", [&] { return c.runtimeOnly == 0; }},
    };
    for (const Case& field : cases) {
        EXPECT_TRUE(field.same()) << field.field;
    }
    // The source is left as it was.
    EXPECT_EQ(k.inside, &child);
    EXPECT_EQ(k.legs[0].foot, &foot);
}

TEST_F(CloneTest, ObjectsKeepNamesFlagsLayersTagsAndPlacement) {
    GameObject& holder = Make("Holder");
    holder.transform().SetLocalPosition({10, 0, 0});
    GameObject& source = Make("Source", &holder);
    source.SetLayer(5);
    source.SetTag("Player");
    source.transform().SetLocalPosition({1, 2, 3});
    source.transform().SetLocalScale({2, 2, 2});
    GameObject& off = Make("Off", &source);
    off.SetActive(false);
    Make("Second", &source).SetLayer(3);
    GameObject& target = Make("Target");
    // The offset separates local from world placement: a clone that kept the source's world x of
    // 11 under this parent would get local x 61, not the expected 1.
    target.transform().SetLocalPosition({-50, 0, 0});

    // Under a parent: the local placement is kept.
    GameObject& under = Clone(source, &target);
    EXPECT_EQ(under.parent(), &target);
    EXPECT_EQ(under.name(), "Source");
    EXPECT_EQ(under.layer(), 5);
    EXPECT_EQ(under.tag(), "Player");
    EXPECT_EQ(under.transform().localPosition(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(under.transform().localScale(), engine::Vec3(2, 2, 2));
    ASSERT_EQ(under.transform().childCount(), 2);
    EXPECT_EQ(under.transform().GetChild(0).gameObject().name(), "Off");
    EXPECT_FALSE(under.transform().GetChild(0).gameObject().activeSelf());
    EXPECT_EQ(under.transform().GetChild(1).gameObject().layer(), 3);
    EXPECT_TRUE(under.activeInHierarchy());

    // Without one: a root of the active scene, where the source is in the world.
    const size_t roots = RootCount();
    GameObject& loose = Clone(source);
    EXPECT_EQ(loose.parent(), nullptr);
    EXPECT_EQ(loose.scene(), world.activeScene());
    EXPECT_EQ(RootCount(), roots + 1);
    // With no parent the world position is kept instead: the holder's 10 plus the source's local 1
    // gives x 11.
    EXPECT_EQ(loose.transform().position(), engine::Vec3(11, 2, 3));

    // Under itself: the source tree is copied once, not the copy again.
    GameObject& inside = Clone(source, &source);
    EXPECT_EQ(inside.transform().childCount(), 2);
    // Off and Second plus the new copy make three, while the copy itself holds just the first two.
    EXPECT_EQ(source.transform().childCount(), 3);
}

TEST_F(CloneTest, LifecycleStartsOnceTheWholeCopyIsBound) {
    auto& journal = Make("Journal").AddComponent<Journal>();
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    auto& a = root.AddComponent<Recorder>();
    auto& b = child.AddComponent<Recorder>();
    a.journal = b.journal = &journal;
    a.partner = &b;
    b.partner = &a;
    a.value = 5;
    b.value = 6;
    // Lets the source recorders get their start calls over with, so that after the clear the
    // journal holds lines from the copy alone.
    world.Step(1.0F / 60);
    journal.lines.clear();

    GameObject& copy = Clone(root);
    // Create and enable run within the Clone call, parent before child. The root already finds its
    // partner in the copy although the child's own create comes later, so references are bound
    // before the first callback.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"Root create 5 partner here", "Root enable",
                                        "Child create 6 partner here", "Child enable"}));
    world.Step(1.0F / 60);
    // The four lines from cloning plus one start for each of the two copied recorders; start waits
    // for the next step.
    ASSERT_EQ(journal.lines.size(), 6U);
    EXPECT_EQ(journal.lines[4], "Root start");
    EXPECT_EQ(journal.lines[5], "Child start");

    // An inactive source gives an inactive copy that wakes when activated; a disabled
    // component stays disabled.
    root.SetActive(false);
    b.SetEnabled(false);
    journal.lines.clear();
    GameObject& sleeping = Clone(root);
    EXPECT_FALSE(sleeping.activeSelf());
    EXPECT_TRUE(journal.lines.empty());
    sleeping.SetActive(true);
    // The disabled child still gets its create call on activation, but no enable line follows it.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Root create 5 partner here", "Root enable",
                                                       "Child create 6 partner here"}));
    EXPECT_FALSE(Child(sleeping, "Child").GetComponent<Recorder>()->enabled());
    EXPECT_NE(&copy, &sleeping);
}

TEST_F(CloneTest, QueuedDestructionIsLeftOutAndAnUnregisteredComponentLeavesNothing) {
    GameObject& root = Make("Root");
    GameObject& going = Make("Going", &root);
    Make("Staying", &root);
    auto& k = root.AddComponent<Kinds>();
    k.inside = &going;
    // Destruction is queued, and no step runs before the clone, so the object still hangs under
    // the root when it is copied. The copy must skip it and null the reference to it.
    world.Destroy(going);

    GameObject& copy = Clone(root);
    ASSERT_EQ(copy.transform().childCount(), 1);
    EXPECT_EQ(copy.transform().GetChild(0).gameObject().name(), "Staying");
    EXPECT_EQ(copy.GetComponent<Kinds>()->inside, nullptr);

    Make("Odd", &root).AddComponent<Unlisted>();
    const size_t roots = RootCount();
    try {
        Clone(root);
        FAIL() << "a component of an unregistered type was copied";
    } catch (const std::logic_error& e) {
        // The error has to name the offending object by its path from the root, so it can be found
        // in a large tree.
        EXPECT_NE(std::string(e.what()).find("'Root/Odd'"), std::string::npos) << e.what();
    }
    // The step lets queued destruction finish before the roots are counted; a partly built copy
    // left behind would raise the number.
    world.Step(1.0F / 60);
    EXPECT_EQ(RootCount(), roots);
}

}  // namespace
