// The overlay's log window draws every LogGUI of the world, its text and then one line per
// tracked value, in the font it is given (LogGUI's 30 pixels in the overlay).

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "engine/core/World.h"
#include "game/devui/GamePanels.h"
#include "game/util/LogGUI.h"
#include "tests/engine/devui/ImGuiHarness.h"

namespace game::test {
namespace {

struct Drawn {
    std::string text;  // what ImGui's log captured of the window
    float height = 0;  // how far the lines moved the cursor
};

class LogPanelTest : public ::testing::Test {
protected:
    LogPanelTest() {
        ImFontConfig config;
        config.SizePixels = static_cast<float>(LogGUI::kFontSize);
        big = ImGui::GetIO().Fonts->AddFontDefault(&config);
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }

    Drawn Draw(ImFont* font) {
        Drawn drawn;
        ui.Frame([&] {
            ImGui::Begin("Log");
            ImGui::LogToBuffer();
            const float top = ImGui::GetCursorPosY();
            DrawLogGuis(world, font);
            drawn.height = ImGui::GetCursorPosY() - top;
            drawn.text = GImGui->LogBuffer.c_str();
            ImGui::LogFinish();
            ImGui::End();
        });
        return drawn;
    }

    engine::test::ImGuiHarness ui;
    ImFont* big = nullptr;
    engine::World world;
};

TEST_F(LogPanelTest, TheTextThenEachTrackedIntAndFloatAsNameAndValue) {
    auto& log = world.CreateGameObject("Log").AddComponent<LogGUI>();
    log.Log(Message("started"));
    int coins = 7;
    log.Track("coins", ValueWrapper<int>([&coins] { return coins; }));
    log.Track("speed", ValueWrapper<float>([] { return 2.5F; }));
    coins = 8;  // read as the window draws, not as tracked
    const Drawn drawn = Draw(big);
    EXPECT_EQ(drawn.text, "started\ncoins 8\nspeed 2.5");
    // Three lines at LogGUI's size; the harness's own font is less than half that high.
    EXPECT_GE(drawn.height, 3.0F * static_cast<float>(LogGUI::kFontSize));
}

TEST_F(LogPanelTest, EveryLogGuiIsDrawnAndNoneSaysSo) {
    EXPECT_EQ(Draw(big).text, "No LogGUI in the scenes");
    world.CreateGameObject("A").AddComponent<LogGUI>().Log(Message("first"));
    engine::GameObject& hidden = world.CreateGameObject("B");
    hidden.AddComponent<LogGUI>().Log(Message("second"));
    hidden.SetActive(false);
    EXPECT_EQ(Draw(big).text, "first\nsecond");
}

}  // namespace
}  // namespace game::test
