// The win screen's level-reward section on the design data the build packs: the bar starts at
// the saved progress, one win fills it a little, and a full bar offers the item in the item
// window: taken, the item is given and the next one picked; refused, the section hides. The section
// is switched off in the shipped build; the test drives it directly.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/ui/Graphic.h"
#include "game/configs/Configs.h"
#include "game/configs/ConfigsExtensions.h"
#include "game/economy/LevelReward.h"
#include "game/persist/Save.h"
#include "game/ui/windows/WinWindow.h"
#include "game/ui/windows/rewards/ItemRewardWindow.h"
#include "tests/game/ui/windows/ScreensFixture.h"

namespace game::test {
namespace {

// The bundle is produced by the build, so it is looked up in the build directory and may be
// absent.
const std::filesystem::path kBundle =
    std::filesystem::path(VARNOLT_BINARY_DIR) / "resources/ext_config/configs/packed_bundle.bytes";

// Owns the saved reward record, so tests can set it and read it back directly, but only points at
// the configs, which the fixture owns.
struct RewardFlow : FakeLevelFlow {
    game::Configs* configs = nullptr;
    LevelReward saved;
    game::Configs* GameConfigs() override { return configs; }
    LevelReward* LevelRewardState() override { return &saved; }
};

class LevelRewardSectionTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Skipping here leaves out the test body, but TearDown still runs, and then withdraws a
        // flow that was never installed.
        if (!std::filesystem::exists(kBundle)) {
            GTEST_SKIP() << "no packed bundle in this build";
        }
        ASSERT_TRUE(ConfigsExtensions::LoadFile(configs, kBundle));
        // The lookup returns references into this fixture's configs and captures the fixture
        // itself, so it must be replaced before the fixture goes away.
        Save::Inventory().SetItemLookup([this](uint32_t id) -> const ConfInventoryItem& {
            return configs.Get<ConfInventoryItem>(id);
        });
        rewards.configs = &configs;
        LevelFlow::Install(rewards);
        section = UI::GetOrCreateWindow<WinWindow>()->LevelReward();
        section->Show();
    }
    void TearDown() override {
        DataGame fresh;
        Save::Inventory().Load(fresh);                          // the items this test gave
        Save::Inventory().SetItemLookup(TestItems().Lookup());  // not into this test's configs
        LevelFlow::Uninstall(rewards);
        ScreensTest::TearDown();
    }
    std::string ProgressLabel() {
        return driver.Get("WinWindow/Panel/LevelReward/IconsFillBar/ProgressText")
            .gameObject()
            .GetComponent<engine::Text>()
            ->text();
    }
    // The image's fill runs from 0 to 1, whereas the saved progress runs from 0 to 100.
    float Fill() {
        return driver.Get("WinWindow/Panel/LevelReward/IconsFillBar/FilledImg")
            .gameObject()
            .GetComponent<engine::Image>()
            ->fillAmount();
    }

    game::Configs configs;
    RewardFlow rewards;
    LevelRewardSection* section = nullptr;
};

TEST_F(LevelRewardSectionTest, OneWinFillsTheBarFromTheSavedProgress) {
    UI::GetOrCreateWindow<WinWindow>()->gameObject().SetActive(true);
    // Sets both the item and its progress, so the test does not depend on which item would be
    // picked.
    rewards.saved.ChangeItemWithProgress(2004, 45);
    section->Init(WinWindow::kLevelRewardAlias);
    ASSERT_TRUE(section->HasReward());
    EXPECT_EQ(ProgressLabel(), "45%");
    EXPECT_FLOAT_EQ(Fill(), 0.45F);

    section->ChangeProgress(true);
    EXPECT_TRUE(section->IsWorking());
    // The new progress is already in the record while the bar is still moving, so the target can
    // be read before the animation ends.
    const float target = rewards.saved.Progress();
    EXPECT_GE(target, 65.0F);  // the record adds 20 to 35 a win
    EXPECT_LE(target, 80.0F);
    Seconds(1.0F);
    EXPECT_TRUE(section->IsWorking());
    EXPECT_GT(Fill(), 0.45F);
    // 2.2 s in total outlasts the fill, which was still running after the first second.
    Seconds(1.2F);
    EXPECT_FALSE(section->IsWorking());
    EXPECT_FLOAT_EQ(Fill(), target / 100.0F);
    EXPECT_EQ(ProgressLabel(), LevelRewardFiller::ProgressLabel(target));
    // The bar stopped below 100, so the item must not have been given.
    EXPECT_FALSE(Save::Inventory().IsPurchasedItem(2004));
}

// A bar filled to the top offers its item in the item window and keeps the section working
// until the player has answered.
ItemRewardWindow* FillToTheTop(LevelRewardSection& section, RewardFlow& rewards,
                               const std::function<void(float)>& seconds) {
    WinWindow* win = UI::GetOrCreateWindow<WinWindow>();
    win->gameObject().SetActive(true);
    win->RewardButtons()->Hide();  // as the win screen does while its level reward works
    // Even the smallest gain is enough: 90 + 20 is 110, and the progress is held at 100.
    rewards.saved.ChangeItemWithProgress(2004, 90);
    section.Init(WinWindow::kLevelRewardAlias);
    section.ChangeProgress(true);
    // The same 2.2 s that end a partial fill. The section still works afterwards because it now
    // waits for the answer.
    seconds(2.2F);
    EXPECT_TRUE(section.IsWorking()) << "the fill ended before the player answered";
    auto* window = UI::Controller().GetWindow<ItemRewardWindow>();
    EXPECT_TRUE(window != nullptr && window->IsVisible()) << "no item window for a full bar";
    return window;
}

TEST_F(LevelRewardSectionTest, AFullBarTakenInTheItemWindowGivesTheItemAndPicksAnother) {
    // The helper is a free function and cannot reach the fixture's time stepping, so it is passed
    // in as a callback.
    ItemRewardWindow* window = FillToTheTop(*section, rewards, [this](float s) { Seconds(s); });
    ASSERT_NE(window, nullptr);
    // The window may be hidden or destroyed after the answer. The reference lets the last check
    // accept either without touching a dead object.
    const engine::Ref<ItemRewardWindow> shown = window;
    EXPECT_FALSE(Save::Inventory().IsPurchasedItem(2004)) << "given before the player took it";
    window->OnRewardResult(EnumRewardResult::NEED_REWARD);
    EXPECT_FALSE(section->IsWorking());
    EXPECT_TRUE(Save::Inventory().IsPurchasedItem(2004));
    EXPECT_NE(rewards.saved.ItemId(), 2004U);
    // The next item starts from zero, and nothing above 100 is carried over to it.
    EXPECT_EQ(rewards.saved.Progress(), 0.0F);
    Frames(2);
    EXPECT_FALSE(shown && shown->IsVisible()) << "the item window stayed open";
}

TEST_F(LevelRewardSectionTest, AFullBarRefusedHidesTheSectionAndKeepsTheItemWaiting) {
    ItemRewardWindow* window = FillToTheTop(*section, rewards, [this](float s) { Seconds(s); });
    ASSERT_NE(window, nullptr);
    window->OnRewardResult(EnumRewardResult::SKIP);
    EXPECT_FALSE(section->IsWorking());
    EXPECT_FALSE(section->gameObject().activeSelf());
    EXPECT_FALSE(Save::Inventory().IsPurchasedItem(2004));
    // Item and full progress both stay in the record, so a refusal loses nothing.
    EXPECT_EQ(rewards.saved.ItemId(), 2004U);
    EXPECT_EQ(rewards.saved.Progress(), 100.0F);
}

TEST_F(LevelRewardSectionTest, AnItemWindowAnswerOutsideTheEnumerationIsAnErrorNamingIt) {
    ItemRewardWindow* window = FillToTheTop(*section, rewards, [this](float s) { Seconds(s); });
    ASSERT_NE(window, nullptr);
    try {
        // Calls the section's handler directly with a number cast to the enumeration, a value the
        // window's own answers do not produce.
        section->OnItemWindowResult(static_cast<RewardStatus>(7));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "result");
    }
    // The error comes before anything is given, so the inventory is unchanged.
    EXPECT_FALSE(Save::Inventory().IsPurchasedItem(2004));
}

TEST_F(LevelRewardSectionTest, TheBarShowsTheItemsHiddenPictureBehindItsOpenOne) {
    UI::GetOrCreateWindow<WinWindow>()->gameObject().SetActive(true);
    rewards.saved.ChangeItemWithProgress(2004, 45);
    section->Init(WinWindow::kLevelRewardAlias);
    const auto sprite = [this](const char* child) {
        return driver.Get(std::string("WinWindow/Panel/LevelReward/IconsFillBar/") + child)
            .gameObject()
            .GetComponent<engine::Image>()
            ->sprite();
    };
    // The hidden picture lies on the background image and the open one on the filled image, so a
    // growing fill uncovers the item.
    EXPECT_EQ(sprite("BackgroundImg"), "UI/LevelReward/HiddenSprinter");
    EXPECT_EQ(sprite("FilledImg"), "UI/LevelReward/Sprinter");
}

TEST_F(LevelRewardSectionTest, WithoutTheGamesDataThereIsNoReward) {
    // Cleared after the flow was installed: Init asks the flow for the configs each time, so the
    // change takes effect.
    rewards.configs = nullptr;
    section->Init(WinWindow::kLevelRewardAlias);
    EXPECT_FALSE(section->HasReward());
    // With no reward this call must not start any work, or a screen waiting for the section to
    // finish would never go on.
    section->ChangeProgress(true);
    EXPECT_FALSE(section->IsWorking());
}

}  // namespace
}  // namespace game::test
