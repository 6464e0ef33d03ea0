/*
 * Checks how game::Assets::Create copies a live object, a child of one, or a loaded prototype.
 * References to objects inside the copied subtree must move to the copy, while those leading
 * outside keep their target. The Shop and Entry components, laid out by the JSON template, supply
 * one reference of each kind. The fixture writes that template into a temporary directory, and the
 * tests count scene roots and OnCreate calls to see that nothing extra was built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/base/Assets.h"
#include "tests/support/TempDir.h"

namespace {

using engine::GameObject;
using engine::Ref;

class Shop : public engine::Component {
public:
    Ref<GameObject> list;
    int created = 0;
    static void Describe(engine::TypeBuilder& t) { t.Field("list", &Shop::list); }
    void OnCreate() override { ++created; }
};

// A list entry: its icon lies inside it, its shop outside it.
class Entry : public engine::Component {
public:
    int price = 0;
    Ref<GameObject> icon;
    Ref<Shop> shop;
    // Mixes both kinds in one list: in the template the first entry points into the item and the
    // second to the list around it.
    std::vector<Ref<GameObject>> marks;
    int created = 0;
    bool iconBoundAtCreate = false;
    static void Describe(engine::TypeBuilder& t) {
        t.Field("price", &Entry::price)
            .Field("icon", &Entry::icon)
            .Field("shop", &Entry::shop)
            .Field("marks", &Entry::marks);
    }
    // Notes whether the icon already belongs to this object at this moment. Rebinding the
    // references after OnCreate would leave a copy looking at its source's icon.
    void OnCreate() override {
        ++created;
        iconBoundAtCreate = icon && icon->parent() == &gameObject();
    }
};

// Reference paths start at the template's root, not at the component that holds them, hence
// List/Item/Icon for the item's own icon.
constexpr const char* kShop = R"({
  "name": "Shop",
  "components": [{"type": "Shop", "list": "List"}],
  "children": [{"name": "List", "children": [
    {"name": "Item", "components": [{"type": "Entry", "price": 5, "icon": "List/Item/Icon",
                                      "shop": "", "marks": ["List/Item/Icon", "List"]}],
     "children": [{"name": "Icon"}]}]}]
})";

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These names must match the "type" values in the template. The world owns the Resources
        // server; the fixture keeps only a plain pointer to it.
        registry.Register<Shop>("Shop").Register<Entry>("Entry");
        resources = &world.AddServer(std::make_unique<engine::Resources>(tmp.path(), registry));
        world.CreateScene("test");
        tmp.Write("UI/Shop.json", kShop);
    }
    GameObject& LiveShop() {
        GameObject& shop = resources->Instantiate(world, *resources->FindTemplate("UI/Shop"));
        // Runs one frame, so that the tests copy from a shop that is already in play.
        world.Step(1.0F / 60);
        return shop;
    }
    // Needs a shop that still has its List/Item child; the result of Find is not checked.
    static Entry& ItemOf(GameObject& shop) {
        return *shop.transform().Find("List/Item")->gameObject().GetComponent<Entry>();
    }
    size_t RootCount() const { return world.activeScene()->roots().size(); }

    // Members are destroyed in reverse order, so the world and its Resources go before the
    // registry and directory they were given.
    test_support::TempDir tmp;
    engine::TypeRegistry registry;
    engine::World world;
    engine::Resources* resources = nullptr;
};

TEST_F(AssetsTest, LiveItemCopiesWithInnerReferencesInTheCopyAndOuterOnesKept) {
    GameObject& shop = LiveShop();
    Entry& source = ItemOf(shop);
    source.price = 12;  // changed at run time: the copy takes the live value
    const size_t roots = RootCount();

    Entry* copy = game::Assets::Create(&source);
    ASSERT_NE(copy, &source);
    GameObject& item = copy->gameObject();
    // Not a second shop: the item alone, as a root of the active scene.
    EXPECT_EQ(RootCount(), roots + 1);
    EXPECT_EQ(item.parent(), nullptr);
    EXPECT_EQ(item.name(), "Item");
    EXPECT_EQ(copy->price, 12);
    // The icon lies inside the copied item, so the reference leads to the new icon; the shop lies
    // outside, so it stays the same object.
    EXPECT_EQ(copy->icon.get(), &item.transform().Find("Icon")->gameObject());
    EXPECT_EQ(copy->shop, shop.GetComponent<Shop>());
    ASSERT_EQ(copy->marks.size(), 2U);
    EXPECT_EQ(copy->marks[0], copy->icon);
    EXPECT_EQ(copy->marks[1].get(), source.marks[1].get());  // the list stays the shop's
    EXPECT_EQ(copy->created, 1);
    EXPECT_TRUE(copy->iconBoundAtCreate);
    // The source must keep its own icon: rebinding applies to the copy alone.
    EXPECT_EQ(source.icon->parent(), &source.gameObject());
}

TEST_F(AssetsTest, ChildOfALiveObjectCopiesUnderTheNamedParent) {
    GameObject& shop = LiveShop();
    GameObject& list = shop.transform().Find("List")->gameObject();
    GameObject& item = list.transform().Find("Item")->gameObject();
    // An offset away from zero shows that the copy keeps its local position under the given
    // parent.
    item.transform().SetLocalPosition({0, -80, 0});
    const size_t roots = RootCount();

    GameObject* copy = game::Assets::Create(&item, &list.transform());
    EXPECT_EQ(RootCount(), roots);
    EXPECT_EQ(copy->parent(), &list);
    // The copy joins as the last child: two children in all, and index 1 for the new one.
    EXPECT_EQ(list.transform().childCount(), 2);
    EXPECT_EQ(copy->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(copy->transform().localPosition(), engine::Vec3(0, -80, 0));
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->GetComponent<Entry>()->shop, shop.GetComponent<Shop>());
    EXPECT_EQ(shop.GetComponent<Shop>()->created, 1);  // the shop was not built again

    // A copy of the whole shop points its list at its own.
    Shop* shopCopy = game::Assets::Create(shop.GetComponent<Shop>());
    EXPECT_EQ(shopCopy->list.get(), &shopCopy->transform().Find("List")->gameObject());
    // Here the shop is part of the copied subtree, so the item's reference follows to the new
    // shop, unlike when the item was copied alone.
    EXPECT_EQ(ItemOf(shopCopy->gameObject()).shop, shopCopy);
}

TEST_F(AssetsTest, InactiveItemGivesAnInactiveCopy) {
    GameObject& shop = LiveShop();
    GameObject& item = shop.transform().Find("List/Item")->gameObject();
    // The source has had its OnCreate by now, but its copy starts inactive and must wait for its
    // own until it is activated.
    item.SetActive(false);
    GameObject* copy = game::Assets::Create(&item, &shop.transform());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<Entry>()->created, 0);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Entry>()->created, 1);
    EXPECT_TRUE(copy->GetComponent<Entry>()->iconBoundAtCreate);
}

TEST_F(AssetsTest, PrototypeStillInstantiatesItsTemplateAndItsChildAlone) {
    Shop* prototype = game::Assets::Load<Shop>("UI/Shop");
    // Created before the roots are counted, so that the holder is not taken for a result of
    // Create.
    GameObject& holder = world.CreateGameObject("Holder");
    const size_t roots = RootCount();

    Shop* live = game::Assets::Create(prototype);
    EXPECT_EQ(RootCount(), roots + 1);
    EXPECT_EQ(live->created, 1);
    // Loading and copying must not start the prototype itself; only the live copy receives
    // OnCreate.
    EXPECT_EQ(prototype->created, 0);
    EXPECT_TRUE(live->gameObject().activeInHierarchy());
    EXPECT_EQ(ItemOf(live->gameObject()).shop, live);

    Shop* placed = game::Assets::Create(prototype, &holder.transform());
    EXPECT_EQ(placed->gameObject().parent(), &holder);

    // A prototype's child: the child alone, live; its shop reference stays the prototype's.
    Entry& protoItem = ItemOf(prototype->gameObject());
    Entry* item = game::Assets::Create(&protoItem);
    EXPECT_EQ(item->gameObject().parent(), nullptr);
    EXPECT_EQ(item->gameObject().name(), "Item");
    EXPECT_EQ(item->created, 1);
    EXPECT_EQ(item->price, 5);
    EXPECT_EQ(item->shop, prototype);
    // Of the three copies, the first shop and the lone item are roots; the one placed under the
    // holder is not.
    EXPECT_EQ(RootCount(), roots + 2);
}

}  // namespace
