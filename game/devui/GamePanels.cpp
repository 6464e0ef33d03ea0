#include "game/devui/GamePanels.h"

#include <imgui.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/devui/DevOverlay.h"
#include "game/ui/UI.h"
#include "game/ui/windows/CheatsHotkeys.h"
#include "game/ui/windows/TestPlayWindow.h"
#include "game/util/LogGUI.h"

namespace game {

namespace {

void DrawLogs(engine::World& world, ImFont* font) {
    const std::vector<LogGUI*> logs = world.FindObjectsOfType<LogGUI>(true);
    if (logs.empty()) {
        ImGui::TextDisabled("No LogGUI in the scenes");
        return;
    }
    if (font != nullptr) {
        ImGui::PushFont(font);
    }
    for (const LogGUI* log : logs) {
        for (const std::string& line : log->OverlayLines()) {
            ImGui::TextUnformatted(line.c_str());
        }
    }
    if (font != nullptr) {
        ImGui::PopFont();
    }
}

// The screens of the test play window, each run by the window itself so the menu does what
// its buttons do.
void TestPlayItems() {
    if (ImGui::MenuItem("Open the test play window")) {
        UI::ShowWindow<TestPlayWindow>();
    }
    using Action = void (TestPlayWindow::*)();
    static constexpr std::pair<const char*, Action> kScreens[] = {
        {"Lose screen", &TestPlayWindow::ShowLose},
        {"Win screen", &TestPlayWindow::ShowWin},
        {"Chests (three keys)", &TestPlayWindow::ShowChests},
        {"Offline reward", &TestPlayWindow::ShowOffline},
        {"Daily reward", &TestPlayWindow::ShowDaily},
    };
    for (const auto& [label, action] : kScreens) {
        if (ImGui::MenuItem(label)) {
            if (TestPlayWindow* window = UI::GetOrCreateWindow<TestPlayWindow>()) {
                window->Close();
                (window->*action)();
            }
        }
    }
}

}  // namespace

void AddGamePanels(engine::DevOverlay& overlay) {
    ImFont* logFont = overlay.Font(static_cast<float>(LogGUI::kFontSize));
    overlay.AddPanel("Log", [logFont](engine::World& world) { DrawLogs(world, logFont); });
    // The hotkey component removes itself from the scene in this build; the menu keeps one of
    // its own, off the scene, for its toggle and the windows it hid.
    auto cheats = std::make_shared<CheatsHotkeys>();
    overlay.AddMenu("Cheats", [cheats](engine::World&) {
        if (ImGui::MenuItem("Hide or show the windows", nullptr, !cheats->windows.empty())) {
            cheats->Toggle();
        }
        if (ImGui::BeginMenu("Test play")) {
            TestPlayItems();
            ImGui::EndMenu();
        }
    });
}

}  // namespace game
