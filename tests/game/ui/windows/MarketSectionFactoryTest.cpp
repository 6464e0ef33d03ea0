// The market section factory: a section view on an instance of the shipped section template,
// and its errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiTypes.h"
#include "game/base/NullReferenceError.h"
#include "game/base/NullResourcesLoadException.h"
#include "game/economy/BaseShop.h"
#include "game/ui/windows/market/MarketSectionFactory.h"
#include "tests/support/TempDir.h"

namespace {

using namespace game;

// Checks that the factory makes a section from a template, ties it to its shop and reports what is
// missing. Open must run first in each test, since it fills the world with a resource root and
// creates the parent that sections go under. That root is either the shipped resources or a
// temporary directory, left empty or given a broken template. The error tests also count the
// parent's children, so a failed call may leave nothing behind.
class MarketSectionFactoryTest : public ::testing::Test {
protected:
    // A world whose resources are those in root.
    void Open(const std::filesystem::path& root) {
        // The UI types are registered before the registry is passed to Resources, as the templates
        // name component types such as RectTransform.
        engine::RegisterUiTypes(registry);
        world.AddServer(std::make_unique<engine::Resources>(root, registry));
        world.CreateScene("test");
        parent = &world.CreateGameObject("SubWindowsContainer").transform();
    }
    void WriteSectionTemplate(const std::string& json) {
        tmp.Write("UI/Templates/DefaultSection.json", json);
        Open(tmp.path());
    }
    template <class Error>
    std::string ErrorOf(BaseShop* withShop) {
        // Only the named error type is caught. Any other exception leaves the helper and fails the
        // test, so the type is checked along with the text.
        try {
            MarketSectionFactory::CreateSection(withShop, parent);
        } catch (const Error& e) {
            return e.what();
        }
        return "<no error>";
    }

    test_support::TempDir tmp;
    // The registry is declared before the world, so it outlives the Resources server that was
    // given it.
    engine::TypeRegistry registry;
    engine::World world;
    engine::Transform* parent = nullptr;
    ConfBaseShop conf;
    Inventory inventory;
    BaseShop shop{conf, inventory};
};

TEST_F(MarketSectionFactoryTest, EachSectionIsAnInstanceUnderTheParentHoldingItsShop) {
    Open(std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources");
    // Both shops share one config and inventory, so only their addresses show which section holds
    // which.
    BaseShop other(conf, inventory);
    BaseMarketSectionUI* first = MarketSectionFactory::CreateSection(&shop, parent);
    BaseMarketSectionUI* second = MarketSectionFactory::CreateSection(&other, parent);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(parent->childCount(), 2);
    EXPECT_EQ(&parent->GetChild(0), &first->transform());
    EXPECT_EQ(&parent->GetChild(1), &second->transform());
    EXPECT_EQ(first->Shop(), &shop);
    EXPECT_EQ(second->Shop(), &other);
    EXPECT_FALSE(first->NeedPurchaseConfirmation);
    // Initialised: the pages go into the instance's own container.
    ASSERT_NE(first->PagesContainer(), nullptr);
    EXPECT_EQ(first->PagesContainer(), first->transform().Find("View/Content"));
    EXPECT_NE(first->PagesContainer(), second->PagesContainer());
}

TEST_F(MarketSectionFactoryTest, WithoutAShopNothingIsMade) {
    Open(std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources");
    // The message ends in a space because there is no shop to name after it.
    EXPECT_EQ(ErrorOf<std::runtime_error>(nullptr), "Doesn't have shop for config ");
    EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(MarketSectionFactoryTest, MissingTemplateIsNamed) {
    Open(tmp.path());
    EXPECT_EQ(ErrorOf<NullResourcesLoadException>(&shop),
              "File UI/Templates/DefaultSection not found.");
    EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(MarketSectionFactoryTest, TemplateWithoutItsPageContainerLeavesNoSectionBehind) {
    // This template has a View but no Content inside it, so the lookup of "View/Content" fails
    // after the template itself has been found.
    WriteSectionTemplate(R"({"name": "DefaultSection", "layer": "UI",
        "components": [{"type": "RectTransform"}],
        "children": [{"name": "View", "components": [{"type": "RectTransform"}]}]})");
    const std::string error = ErrorOf<NullReferenceError>(&shop);
    EXPECT_NE(error.find("\"View/Content\""), std::string::npos) << error;
    // The world is stepped once before the count, unlike in the two tests above, so that an
    // instance already made has a frame in which to go.
    world.Step(1.0F / 60);
    EXPECT_EQ(parent->childCount(), 0);
}

}  // namespace
