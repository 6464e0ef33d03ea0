#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/devui/FrameTimings.h"
#include "engine/devui/Inspector.h"
#include "engine/render/GlOverlay.h"

struct ImFont;
struct ImGuiContext;
typedef union SDL_Event SDL_Event;

namespace engine {

class GlRenderServer;
class TypeRegistry;
class World;

// The developer overlay: a Dear ImGui layer drawn over the GL back end's frame, after the
// game's UI, with a menu bar, the world inspector, the frame timings and whatever panels and
// menus the game adds. F1 shows and hides it. Hidden, it draws nothing and lets every event
// through; shown, events reach ImGui first and those it wants (a click on its windows, keys
// while it has the keyboard) are kept from the game.
//
// One overlay per window; it draws while it lives and must go before the window does.
class DevOverlay final : public GlOverlay {
public:
    static constexpr float kFontSize = 16.0F;

    DevOverlay(GlRenderServer& window, World& world, const TypeRegistry& registry,
               FrameTimings::AllocationCount allocations = {});
    ~DevOverlay() override;
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    // Call with every window event before the game sees it; true when the game must not.
    bool HandleEvent(const SDL_Event& event);

    bool visible() const { return _visible; }
    // The frame timings are recorded while the overlay shows, so hidden it costs the frame
    // nothing to speak of; each showing starts a fresh history.
    void SetVisible(bool visible);
    void Toggle() { SetVisible(!_visible); }

    // A window of the overlay, listed in its "Windows" menu; draw runs inside ImGui::Begin.
    void AddPanel(std::string name, std::function<void(World&)> draw, bool open = true);
    // A menu of the menu bar; items runs inside ImGui::BeginMenu.
    void AddMenu(std::string name, std::function<void(World&)> items);
    // The overlay's face at size pixels high: kFontSize and 30 (the log's) are made when the
    // overlay starts; null for any other size.
    ImFont* Font(float size) const;

    const FrameTimings& timings() const { return _timings; }
    const Inspector& inspector() const { return _inspector; }

    void DrawOverlay(World& world, const WindowSize& size) override;

private:
    struct Panel {
        std::string name;
        std::function<void(World&)> draw;
        bool open = true;
    };
    struct Menu {
        std::string name;
        std::function<void(World&)> items;
    };

    void LoadFonts();
    void DrawMenuBar(World& world);
    void DrawTimings();

    GlRenderServer& _window;
    ImGuiContext* _context = nullptr;
    std::vector<std::pair<float, ImFont*>> _fonts;
    FrameTimings _timings;  // recording only while visible
    Inspector _inspector;
    bool _visible = false;
    bool _inspectorOpen = true;
    bool _timingsOpen = true;
    std::vector<Panel> _panels;
    std::vector<Menu> _menus;
};

}  // namespace engine
