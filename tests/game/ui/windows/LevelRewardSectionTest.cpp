// The win screen's level-reward section on the design data the build packs: the bar starts at
// the saved progress, one win fills it a little, and a full bar gives the item and picks the
// next one. The section is switched off in the shipped build; the test drives it directly.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/ui/Graphic.h"
#include "game/configs/Configs.h"
#include "game/configs/ConfigsExtensions.h"
#include "game/economy/LevelReward.h"
#include "game/persist/Save.h"
#include "game/ui/windows/WinWindow.h"
#include "tests/game/ui/windows/ScreensFixture.h"

namespace game::test {
namespace {

const std::filesystem::path kBundle =
    std::filesystem::path(VARNOLT_BINARY_DIR) / "resources/ext_config/configs/packed_bundle.bytes";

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
        if (!std::filesystem::exists(kBundle)) {
            GTEST_SKIP() << "no packed bundle in this build";
        }
        ASSERT_TRUE(ConfigsExtensions::LoadFile(configs, kBundle));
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
    rewards.saved.ChangeItemWithProgress(2004, 45);
    section->Init(WinWindow::kLevelRewardAlias);
    ASSERT_TRUE(section->HasReward());
    EXPECT_EQ(ProgressLabel(), "45%");
    EXPECT_FLOAT_EQ(Fill(), 0.45F);

    section->ChangeProgress(true);
    EXPECT_TRUE(section->IsWorking());
    const float target = rewards.saved.Progress();
    EXPECT_GE(target, 65.0F);  // the record adds 20 to 35 a win
    EXPECT_LE(target, 80.0F);
    Seconds(1.0F);
    EXPECT_TRUE(section->IsWorking());
    EXPECT_GT(Fill(), 0.45F);
    Seconds(1.2F);
    EXPECT_FALSE(section->IsWorking());
    EXPECT_FLOAT_EQ(Fill(), target / 100.0F);
    EXPECT_EQ(ProgressLabel(), LevelRewardFiller::ProgressLabel(target));
    EXPECT_FALSE(Save::Inventory().IsPurchasedItem(2004));
}

TEST_F(LevelRewardSectionTest, AFullBarGivesTheItemAndPicksAnother) {
    UI::GetOrCreateWindow<WinWindow>()->gameObject().SetActive(true);
    rewards.saved.ChangeItemWithProgress(2004, 90);
    section->Init(WinWindow::kLevelRewardAlias);
    section->ChangeProgress(true);
    Seconds(2.2F);
    EXPECT_FALSE(section->IsWorking());
    EXPECT_TRUE(Save::Inventory().IsPurchasedItem(2004));
    EXPECT_NE(rewards.saved.ItemId(), 2004U);
    EXPECT_EQ(rewards.saved.Progress(), 0.0F);
}

TEST_F(LevelRewardSectionTest, WithoutTheGamesDataThereIsNoReward) {
    rewards.configs = nullptr;
    section->Init(WinWindow::kLevelRewardAlias);
    EXPECT_FALSE(section->HasReward());
    section->ChangeProgress(true);
    EXPECT_FALSE(section->IsWorking());
}

}  // namespace
}  // namespace game::test
