#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/GlOverlay.h"
#include "engine/render/GlUiPass.h"
#include "engine/render/RenderServer.h"

struct SDL_Window;

namespace engine {

class GlScenePass;

struct GlWindowSettings {
    std::string title = "Varnolt";
    // A phone game: portrait, half the reference resolution.
    WindowSize size{540, 960};
};

// Draws into a desktop window through an OpenGL 3.3 core context (SDL2 makes both). The
// window belongs to this back end; the platform loop only reads its events.
class GlRenderServer final : public RenderServer {
public:
    // Opens the window and its context; throws RenderError naming what is missing (no display,
    // no OpenGL 3.3) when either cannot be had.
    explicit GlRenderServer(const GlWindowSettings& settings = {});
    ~GlRenderServer() override;
    GlRenderServer(const GlRenderServer&) = delete;
    GlRenderServer& operator=(const GlRenderServer&) = delete;

    std::string_view driverName() const override { return "gl"; }
    // The drawable's size in pixels, which exceeds the window's on a high-density screen.
    WindowSize windowSize() const override;
    void Screenshot(const std::filesystem::path& path) override;

    SDL_Window* window() const { return _window; }
    // The draw calls of the last frame, as counted while drawing it.
    int drawCallsMade() const { return lastFrame().drawCalls; }
    // Drawn over every frame after the UI until cleared (nullptr); the overlay outlives its use.
    void SetOverlay(GlOverlay* overlay) { _overlay = overlay; }

protected:
    void BeginFrame() override;
    void DrawFrame(World& world, const RenderPlan& plan, RenderStats& stats) override;
    void EndFrame() override;

private:
    void Close();
    void Capture(const std::filesystem::path& path) const;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL_GLContext
    bool _videoStarted = false;
    std::optional<std::filesystem::path> _pendingScreenshot;
    std::unique_ptr<GlScenePass> _scene;
    GlUiPass _uiPass;
    GlOverlay* _overlay = nullptr;
};

}  // namespace engine
