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

namespace {}  // namespace

void DrawLogGuis(engine::World& world, ImFont* font) {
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

namespace {

// The overlay's own LogGUI, kept across scenes, made in the frame after the overlay first
// shows the log (not while the frame is being drawn).
void KeepOwnLogGui(engine::World& world) {
    engine::GameObject& holder = world.CreateGameObject("LogGUI", world.persistentScene());
    auto& log = holder.AddComponent<LogGUI>();
    log.Log(Message("Developer overlay: F1 hides it"));
    engine::World* w = &world;
    log.Track("frame", ValueWrapper<int>([w] { return static_cast<int>(w->frameCount()); }));
    log.Track("time scale", ValueWrapper<float>([w] { return w->time().timeScale; },
                                                [w](float scale) { w->time().timeScale = scale; }));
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
    auto ownLogAsked = std::make_shared<bool>(false);
    overlay.AddPanel("Log", [logFont, ownLogAsked](engine::World& world) {
        if (!*ownLogAsked) {
            *ownLogAsked = true;
            world.Post([&world] { KeepOwnLogGui(world); });
        }
        DrawLogGuis(world, logFont);
    });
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
