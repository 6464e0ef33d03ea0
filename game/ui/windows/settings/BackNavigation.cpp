/*
 * Applies a back press to the topmost window alone, so one press closes at most one window.
 */
#include "game/ui/windows/settings/BackNavigation.h"

#include "game/ui/UI.h"
#include "game/ui/windows/MainWindow.h"
#include "game/ui/windows/settings/GDPRWindow.h"
#include "game/ui/windows/settings/LanguageWindow.h"
#include "game/ui/windows/settings/SettingsWindow.h"

namespace game {

namespace {

// These windows close on back whatever their CanBeClosedByBackground answers; a class derived from
// one of them counts as well.
bool IsMenuWindow(const Window& window) {
    return dynamic_cast<const SettingsWindow*>(&window) != nullptr ||
           dynamic_cast<const LanguageWindow*>(&window) != nullptr ||
           dynamic_cast<const GDPRWindow*>(&window) != nullptr;
}

}  // namespace

void BackNavigation::OnBack() {
    // Before the UI has a controller there is no window to ask, and the press is dropped.
    if (!UI::HasController()) {
        return;
    }
    Window* top = UI::Controller().GetTopmostWindow();
    if (top == nullptr) {
        return;
    }
    if (IsMenuWindow(*top) || top->CanBeClosedByBackground()) {
        top->Close();
        return;
    }
    if (dynamic_cast<const MainWindow*>(top) != nullptr) {
        UI::ShowWindow<SettingsWindow>();
    }
}

}  // namespace game
