// World placement through parent chains, reparenting and the order of children.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/TransformWatch.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::test {
namespace {

// Compares component by component with an absolute tolerance of 1e-4, so a failure shows which
// axis is off. The label is needed because many calls share these three lines. A failed check is
// recorded and the test carries on.
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4F) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4F) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4F) << what;
}

// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(const Quat& a, const Quat& b, const char* what) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and its
    // absolute value makes q and -q equal. A tolerance of 1e-5 on that cosine lets through about
    // half a degree.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0F, 1e-5F) << what;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty world and may
// reuse object names and count roots from zero.
class TransformTest : public ::testing::Test {
protected:
    // A null parent makes a root object; otherwise the object becomes the last child of the
    // parent. Tests hold the returned reference while the world owns the object.
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return parent == nullptr ? world.CreateGameObject(name)
                                 : world.CreateGameObject(name, &parent->transform());
    }
    // Lists the names in child order, so a reordering can be checked against a plain list.
    std::vector<std::string> ChildNames(const GameObject& o) const {
        std::vector<std::string> names;
        for (const auto& c : o.children()) {
            names.push_back(c->name());
        }
        return names;
    }

    World world;
};

// Two levels of 90 degree turns under a scaled root make the order of scale, turn and shift
// visible: applying them in another order would land mid or leaf somewhere else.
TEST_F(TransformTest, WorldPlacementComposesThroughTheParentChain) {
    GameObject& root = Make("Root");
    root.transform().SetLocalPosition({10, 0, 0});
    root.transform().SetLocalEulerAngles({0, 90, 0});
    root.transform().SetLocalScale(Vec3(2.0F));
    GameObject& mid = Make("Mid", &root);
    mid.transform().SetLocalPosition({1, 0, 0});
    mid.transform().SetLocalEulerAngles({0, 90, 0});
    GameObject& leaf = Make("Leaf", &mid);
    leaf.transform().SetLocalPosition({0, 0, 1});

    // +x turned 90 degrees about y points along -z; scaled by 2.
    ExpectNear(mid.transform().position(), {10, 0, -2}, "mid");
    // In the root's space the leaf sits at (1,0,0) + (1,0,0); the root turns and doubles that.
    ExpectNear(leaf.transform().position(), {10, 0, -4}, "leaf");
    // Both turns are about y, so they add up to 180 degrees, which sends the forward axis from +z
    // to -z. The scale stays 2 because the root alone is scaled.
    ExpectSameRotation(leaf.transform().rotation(), EulerDegrees({0, 180, 0}), "leaf rotation");
    ExpectNear(leaf.transform().forward(), {0, 0, -1}, "leaf forward");
    ExpectNear(leaf.transform().lossyScale(), Vec3(2.0F), "leaf scale");
    // The leaf's local position taken through mid's matrix must give the leaf's own world
    // position, and the inverse must bring it back to (0, 0, 1).
    ExpectNear(mid.transform().TransformPoint({0, 0, 1}), leaf.transform().position(), "matrix");
    ExpectNear(mid.transform().InverseTransformPoint(leaf.transform().position()), {0, 0, 1},
               "inverse");

    // The parent chain is turned and scaled here, so the setter has to convert the world value
    // into a local one. Reading it back in world space checks that conversion.
    leaf.transform().SetPosition({0, 5, 0});
    ExpectNear(leaf.transform().position(), {0, 5, 0}, "set world position");
    // The quaternion constructor takes w first, so (1, 0, 0, 0) is the identity. The leaf must
    // cancel the 180 degrees it inherits.
    leaf.transform().SetRotation(Quat(1, 0, 0, 0));
    ExpectSameRotation(leaf.transform().rotation(), Quat(1, 0, 0, 0), "set world rotation");
}

// Ancestors that only shift take a short way through position() and rotation(): every mix
// of shifted, turned and scaled ancestors must still agree with the world matrix (scales are
// uniform, so that the matrix's directions are the rotation's).
TEST_F(TransformTest, WorldPoseAgreesWithTheMatrixForEveryKindOfAncestor) {
    struct Placement {
        const char* what;
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
    };
    // Each kind is used for both root and mid, which gives 5 x 5 = 25 chains. Non-uniform scales
    // are kept out because they would bend the matrix's directions away from the rotation's.
    const std::vector<Placement> kinds = {
        {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"shifted", {1, -2, 3}, {0, 0, 0}, {1, 1, 1}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}},
        {"turned", {0, 0, 0}, {10, 70, -20}, {1, 1, 1}},
        {"shifted and scaled", {4, 0, -1}, {0, 0, 0}, {0.5F, 0.5F, 0.5F}},
    };
    for (const Placement& outer : kinds) {
        for (const Placement& inner : kinds) {
            GameObject& root = Make("Root");
            GameObject& mid = Make("Mid", &root);
            GameObject& leaf = Make("Leaf", &mid);
            // The pairs hold pointers, so the placements are written to the real root and mid and
            // not to copies.
            for (auto [object, placement] : {std::pair{&root, &outer}, std::pair{&mid, &inner}}) {
                object->transform().SetLocalPosition(placement->position);
                object->transform().SetLocalEulerAngles(placement->euler);
                object->transform().SetLocalScale(placement->scale);
            }
            // The leaf has three different coordinates and a turn of its own, so a skipped
            // ancestor or a swapped axis shows up in the result.
            leaf.transform().SetLocalPosition({0.5F, 1, -2});
            leaf.transform().SetLocalEulerAngles({0, 30, 0});
            const std::string what = std::string(outer.what) + " / " + inner.what;
            // The matrix is the reference for both checks. Its fourth column is the world
            // position; a direction with w = 0 ignores that shift, and normalizing removes the
            // scale.
            const Mat4 m = leaf.transform().localToWorldMatrix();
            ExpectNear(leaf.transform().position(), Vec3(m[3]), what.c_str());
            ExpectNear(leaf.transform().forward(), glm::normalize(Vec3(m * Vec4(kForward, 0.0F))),
                       what.c_str());
            // Each round builds a new Root, so the old one is taken out before the next round
            // starts.
            world.DestroyImmediate(root);
        }
    }
}

struct ReparentCase {
    const char* name;
    bool worldPositionStays;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case by its name
// instead of as raw bytes.
void PrintTo(const ReparentCase& c, std::ostream* os) {
    *os << c.name;
}

// TransformTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class ReparentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

// Moves an item from a shifted parent to one that is shifted, turned and scaled, then out to the
// root level, with the same flag both times. The target differs in all three parts so that the two
// modes give different results.
TEST_P(ReparentTest, KeepsWorldOrLocalPlacementAsAsked) {
    const bool stays = GetParam().worldPositionStays;
    GameObject& from = Make("From");
    from.transform().SetLocalPosition({1, 2, 3});
    GameObject& to = Make("To");
    to.transform().SetLocalPosition({-5, 0, 0});
    to.transform().SetLocalEulerAngles({0, 90, 0});
    to.transform().SetLocalScale(Vec3(2.0F));
    GameObject& item = Make("Item", &from);
    item.transform().SetLocalPosition({1, 0, 0});
    // Copies taken before the move, since both placements may change with it. The item starts at
    // world (2, 2, 3) and local (1, 0, 0).
    const Vec3 worldBefore = item.transform().position();
    const Quat rotationBefore = item.transform().rotation();
    const Vec3 localBefore = item.transform().localPosition();

    item.transform().SetParent(&to.transform(), stays);
    EXPECT_EQ(item.parent(), &to);
    EXPECT_TRUE(from.children().empty());
    if (stays) {
        // To stay at world (2, 2, 3) the item needs the local position (-1.5, 1, 3.5): the offset
        // from the new parent is (7, 2, 3), which is turned back by 90 degrees and halved.
        ExpectNear(item.transform().position(), worldBefore, "world position kept");
        ExpectSameRotation(item.transform().rotation(), rotationBefore, "world rotation kept");
        // The new parent doubles sizes, so a world scale of 1 means the local scale has become one
        // half.
        ExpectNear(item.transform().lossyScale(), Vec3(1.0F), "world scale kept");
    } else {
        ExpectNear(item.transform().localPosition(), localBefore, "local position kept");
        // The item's own scale is still 1, so it now takes on the parent's 2.
        ExpectNear(item.transform().lossyScale(), Vec3(2.0F), "local scale kept");
    }

    // A null parent makes the item a root of the active scene, placed after the existing roots
    // From and To.
    item.transform().SetParent(nullptr, stays);
    EXPECT_EQ(item.parent(), nullptr);
    EXPECT_EQ(item.scene(), world.activeScene());
    EXPECT_EQ(world.activeScene()->roots().back().get(), &item);
}

// The lambda supplies the last part of the test name, so the names in the table must be unique and
// hold only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Modes, ReparentTest,
                         ::testing::Values(ReparentCase{"WorldStays", true},
                                           ReparentCase{"LocalStays", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    GameObject& a = Make("A");
    GameObject& b = Make("B", &a);
    GameObject& c = Make("C", &b);
    // C is A's grandchild, so this would close a loop. An object as its own parent is the shortest
    // such loop and is refused too.
    EXPECT_THROW(a.transform().SetParent(&c.transform()), std::invalid_argument);
    EXPECT_THROW(a.transform().SetParent(&a.transform()), std::invalid_argument);
    // The refused calls must leave the hierarchy as it was: B is still under A, and A is still the
    // root of C.
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(c.transform().root().gameObject().name(), "A");
    // The relation reaches through B, so it covers ancestors at a distance and not just the direct
    // parent.
    EXPECT_TRUE(c.transform().IsChildOf(a.transform()));
    EXPECT_FALSE(a.transform().IsChildOf(c.transform()));
}

TEST_F(TransformTest, EveryPlacementSetterAndReparentingBumpsTheVersion) {
    GameObject& parent = Make("Parent");
    GameObject& other = Make("Other");
    GameObject& child = Make("Child", &parent);
    Transform& t = child.transform();
    // The entries run in order on the same child, which goes from Parent to Other to the root
    // level. Changing the order could turn a reparenting into a move to the parent it already has,
    // which does not raise the version.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"SetLocalPosition",
         [&] {
             t.SetLocalPosition({1, 2, 3});
         }},
        {"SetLocalRotation",
         [&] {
             t.SetLocalRotation(EulerDegrees({0, 30, 0}));
         }},
        {"SetLocalScale",
         [&] {
             t.SetLocalScale({2, 2, 2});
         }},
        {"SetLocalEulerAngles",
         [&] {
             t.SetLocalEulerAngles({10, 0, 0});
         }},
        {"SetPosition",
         [&] {
             t.SetPosition({4, 5, 6});
         }},
        {"SetRotation",
         [&] {
             t.SetRotation(EulerDegrees({0, 0, 45}));
         }},
        {"SetEulerAngles",
         [&] {
             t.SetEulerAngles({0, 90, 0});
         }},
        {"Translate",
         [&] {
             t.Translate({0, 1, 0});
         }},
        {"SetParent keeping the local placement", [&] { t.SetParent(&other.transform(), false); }},
        {"SetParent to a root", [&] { t.SetParent(nullptr); }},
        {"SetLocalPosition to the same value", [&] { t.SetLocalPosition(t.localPosition()); }},
    };
    for (const auto& [what, change] : changes) {
        const uint64_t before = t.version();
        change();
        // Asks for a larger version, not for exactly one more, so a setter may raise it in several
        // steps.
        EXPECT_GT(t.version(), before) << what;
    }

    // Reading, reordering and a parent's own moves leave a transform's version alone.
    const uint64_t steady = t.version();
    t.SetParent(&parent.transform());
    const uint64_t reparented = t.version();
    EXPECT_GT(reparented, steady);
    (void)t.position();
    (void)t.localToWorldMatrix();
    t.SetParent(&parent.transform());  // already there: nothing happens
    // Sibling goes in front and pushes the child from index 0 to 1; the next line moves the child
    // back to 0. Its order really changes twice, yet its version must not.
    Make("Sibling", &parent).transform().SetAsFirstSibling();
    t.SetSiblingIndex(0);
    const uint64_t parentBefore = parent.transform().version();
    parent.transform().SetPosition({9, 9, 9});
    // The parent's move shifted the child in the world, but the version counts changes to the
    // child's own placement. Code that needs to hear of ancestors' moves uses a watch.
    EXPECT_EQ(t.version(), reparented);
    EXPECT_GT(parent.transform().version(), parentBefore);
}

// Setting a world position under a parent whose frame is the world's takes a short way: it
// must be taken only when every ancestor, not just the parent, sits at the identity.
TEST_F(TransformTest, SetPositionLandsWhereAskedWhateverTheAncestorsAre) {
    GameObject& grand = Make("Grand");
    GameObject& parent = Make("Parent", &grand);
    GameObject& object = Make("Object", &parent);
    const Vec3 target{3, -2, 7};
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    // The cases build on each other: each starts from the state the last one left and undoes what
    // it no longer wants. With the grandparent at (1, 2, 3) the local position must be (2, -4, 4);
    // checking just the parent would store (3, -2, 7) and land at (4, 0, 10).
    const std::vector<Case> cases = {
        {"every ancestor at the identity", [] {}},
        {"grandparent moved",
         [&] {
             grand.transform().SetLocalPosition({1, 2, 3});
         }},
        {"grandparent turned",
         [&] {
             grand.transform().SetLocalPosition({0, 0, 0});
             grand.transform().SetLocalEulerAngles({0, 90, 0});
         }},
        {"grandparent scaled",
         [&] {
             grand.transform().SetLocalRotation(Quat(1, 0, 0, 0));
             grand.transform().SetLocalScale({2, 1, 1});
         }},
        {"parent turned, grandparent back at the identity",
         [&] {
             grand.transform().SetLocalScale({1, 1, 1});
             parent.transform().SetLocalEulerAngles({0, 0, 30});
         }},
    };
    for (const Case& c : cases) {
        c.arrange();
        // The target is the same throughout while the ancestors change, so the local position has
        // to be worked out anew each time.
        object.transform().SetPosition(target);
        ExpectNear(object.transform().position(), target, c.what);
    }
    // Puts every ancestor back at the identity, so that the short way applies to the next call.
    parent.transform().SetLocalRotation(Quat(1, 0, 0, 0));
    object.transform().SetPosition({-0.0F, 1, 2});
    EXPECT_EQ(object.transform().localPosition(), Vec3(0, 1, 2));
    // The comparison above treats -0 and 0 as equal, so the sign bit is checked separately: a
    // world x of -0 must be stored as plain 0.
    EXPECT_FALSE(std::signbit(object.transform().localPosition().x));
}

// A watch stands in for reading the pose again: any change that can move the watched
// transform must raise it, wherever in the hierarchy it happens, and across reparenting.
TEST_F(TransformTest, WatchesAreRaisedByEveryMoveOfTheTransformOrAnAncestor) {
    GameObject& grand = Make("Grand");
    GameObject& parent = Make("Parent", &grand);
    GameObject& object = Make("Object", &parent);
    GameObject& child = Make("Child", &object);
    GameObject& sibling = Make("Sibling", &parent);
    GameObject& elsewhere = Make("Elsewhere");
    // Two watches on one transform show that both are raised, and later that removing one leaves
    // the other in place.
    TransformWatch watch;
    TransformWatch second;
    object.transform().AddWatch(watch);
    object.transform().AddWatch(second);
    EXPECT_EQ(watch.watched(), &object.transform());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool raises;
    };
    // The order matters, because the hierarchy changes along the way. Grand's moves count while it
    // is above Object, stop counting once Parent goes under Elsewhere, and count again when Object
    // is put under Grand.
    const std::vector<Case> cases = {
        {"own position",
         [&] {
             object.transform().SetLocalPosition({1, 0, 0});
         },
         true},
        {"parent rotation",
         [&] {
             parent.transform().SetLocalEulerAngles({0, 30, 0});
         },
         true},
        {"grandparent scale",
         [&] {
             grand.transform().SetLocalScale({2, 2, 2});
         },
         true},
        {"grandparent world position",
         [&] {
             grand.transform().SetPosition({0, 3, 0});
         },
         true},
        {"same value again",
         [&] {
             parent.transform().SetLocalScale({1, 1, 1});
         },
         true},
        {"a child moved",
         [&] {
             child.transform().SetLocalPosition({0, 1, 0});
         },
         false},
        {"a sibling moved",
         [&] {
             sibling.transform().SetLocalPosition({0, 1, 0});
         },
         false},
        {"an unrelated root moved",
         [&] {
             elsewhere.transform().SetPosition({5, 5, 5});
         },
         false},
        {"reordered", [&] { object.transform().SetAsFirstSibling(); }, false},
        {"parent reparented", [&] { parent.transform().SetParent(&elsewhere.transform()); }, true},
        {"new grandparent moved",
         [&] {
             elsewhere.transform().SetPosition({1, 1, 1});
         },
         true},
        {"old grandparent moved",
         [&] {
             grand.transform().SetPosition({0, 9, 0});
         },
         false},
        {"made a root", [&] { object.transform().SetParent(nullptr, false); }, true},
        {"old parent moved",
         [&] {
             parent.transform().SetPosition({0, 0, 7});
         },
         false},
        {"put under the old grandparent", [&] { object.transform().SetParent(&grand.transform()); },
         true},
        {"old grandparent moved again",
         [&] {
             grand.transform().SetPosition({0, 1, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        // The flag stays up until its reader lowers it, so both are cleared first; otherwise a
        // raise from an earlier case would hide a missing one or fail a quiet one.
        watch.changed = false;
        second.changed = false;
        c.change();
        EXPECT_EQ(watch.changed, c.raises) << c.what;
        EXPECT_EQ(second.changed, c.raises) << c.what;
    }

    // A watch taken out hears no more, and the others on the same transform still do.
    object.transform().RemoveWatch(watch);
    EXPECT_EQ(watch.watched(), nullptr);
    watch.changed = false;
    second.changed = false;
    // Object is still under Grand after the last case, so this move reaches the remaining watch.
    grand.transform().SetPosition({0, 2, 0});
    EXPECT_FALSE(watch.changed);
    EXPECT_TRUE(second.changed);
    // The world belongs to the fixture and outlives this local watch, so the watch is taken out
    // before it goes out of scope.
    object.transform().RemoveWatch(second);
}

TEST_F(TransformTest, FindWalksOneLevelPerSegment) {
    GameObject& root = Make("Root");
    GameObject& view = Make("View", &root);
    GameObject& slider = Make("SliderControl", &view);
    Make("SliderControl", &root);  // same name one level up is not the path
    GameObject& hidden = Make("Hidden", &view);
    // Inactive objects are still found by a transform's own path search, but not by the world's,
    // as the checks below show.
    hidden.SetActive(false);

    struct Case {
        const char* path;
        GameObject* expected;
    };
    for (const Case& c :
         {Case{"View", &view}, Case{"View/SliderControl", &slider}, Case{"View/Missing", nullptr},
          Case{"Missing/SliderControl", nullptr}, Case{"View/Hidden", &hidden}}) {
        Transform* found = root.transform().Find(c.path);
        // A failed search gives null, so the pointer is tested before its object is asked for.
        EXPECT_EQ(found == nullptr ? nullptr : &found->gameObject(), c.expected) << c.path;
    }

    // Here the path begins with the root's own name, whereas a transform's search begins with its
    // children.
    EXPECT_EQ(world.Find("Root/View/SliderControl"), &slider);
    EXPECT_EQ(world.Find("Root"), &root);
    EXPECT_EQ(world.Find("View"), nullptr) << "the first segment names a root";
    // Like a scene-wide lookup elsewhere: only objects active in the hierarchy are found.
    EXPECT_EQ(world.Find("Root/View/Hidden"), nullptr);
    root.SetActive(false);
    EXPECT_EQ(world.Find("Root"), nullptr);
}

TEST_F(TransformTest, SiblingIndexReordersChildrenAndRoots) {
    GameObject& parent = Make("P");
    for (const char* n : {"a", "b", "c", "d"}) {
        Make(n, &parent);
    }
    // The reference follows the object and not the slot, so it stays good through the reorderings
    // below.
    Transform& c = *parent.transform().Find("c");
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    c.SetAsFirstSibling();
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"c", "a", "b", "d"}));
    // The index counts places after the object has been taken out: {a, b, d} with c put in at 2
    // gives {a, b, c, d}.
    c.SetSiblingIndex(2);
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"a", "b", "c", "d"}));
    parent.transform().GetChild(0).SetAsLastSibling();
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"b", "c", "d", "a"}));
    // An index past the end means the last place, while asking for a child past the end throws.
    c.SetSiblingIndex(99);
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_EQ(parent.transform().GetChild(3).GetSiblingIndex(), 3);
    EXPECT_THROW(parent.transform().GetChild(4), std::out_of_range);

    GameObject& other = Make("Q");
    // Roots are siblings of one another: P is at 0, so Q starts at 1 and can be moved to the front
    // like a child.
    EXPECT_EQ(other.transform().GetSiblingIndex(), 1);
    other.transform().SetAsFirstSibling();
    EXPECT_EQ(world.activeScene()->roots().front().get(), &other);
}

}  // namespace
}  // namespace engine::test
