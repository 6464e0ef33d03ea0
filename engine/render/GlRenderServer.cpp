/*
 * Opens an SDL window with an OpenGL context and draws each frame into it in layers: the scene,
 * the UI, the cameras that go over the UI, then an optional overlay. BeginFrame sets the viewport,
 * DrawFrame paints the layers, and EndFrame takes a requested screenshot before swapping. Close
 * tears everything down in reverse order, and serves both the destructor and a constructor that
 * fails halfway.
 */
#include "engine/render/GlRenderServer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"
#include "engine/render/GlScenePass.h"
#include "engine/render/PngWriter.h"

namespace engine {

GlRenderServer::GlRenderServer(const GlWindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw RenderError(std::string("No display: ") + SDL_GetError());
    }
    _videoStarted = true;
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, settings.size.width, settings.size.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (_window == nullptr) {
        // The message is copied before Close, whose own SDL calls could replace it. Close is
        // called by hand because a throwing constructor skips the destructor.
        const std::string reason = SDL_GetError();
        Close();
        throw RenderError("Cannot open a window: " + reason);
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        const std::string reason = SDL_GetError();
        Close();
        throw RenderError("No OpenGL 3.3 core context: " + reason);
    }
    SDL_GL_SetSwapInterval(1);
    try {
        _scene = std::make_unique<GlScenePass>();
    } catch (const RenderError&) {
        Close();
        throw;
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EngineLog::Info(std::string("Window open (video driver ") + SDL_GetCurrentVideoDriver() +
                    ", OpenGL " + (version != nullptr ? version : "unknown") + ")");
}

GlRenderServer::~GlRenderServer() {
    Close();
}

// Each handle is checked and then reset, so this works on a half-opened window and does nothing
// the second time.
void GlRenderServer::Close() {
    // The scene's GL objects go while their context is still current.
    _scene.reset();
    if (_context != nullptr) {
        // As a member, the UI pass is destroyed only after the destructor's body, when the context
        // is gone, so its GL objects are released here.
        _uiPass.Release();
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _videoStarted = false;
    }
}

WindowSize GlRenderServer::windowSize() const {
    WindowSize size;
    SDL_GL_GetDrawableSize(_window, &size.width, &size.height);
    return size;
}

// Only remembers the path; the image is taken in EndFrame. A second request before then replaces
// the first.
void GlRenderServer::Screenshot(const std::filesystem::path& path) {
    _pendingScreenshot = path;
}

void GlRenderServer::BeginFrame() {
    // The scene pass clears the window when it first draws into it (see GlScenePass::Draw).
    const WindowSize size = windowSize();
    glViewport(0, 0, size.width, size.height);
}

void GlRenderServer::DrawFrame(World& world, const RenderPlan& plan, RenderStats& stats) {
    const auto time = static_cast<float>(world.time().time);
    stats.drawCalls = _scene->Draw(plan, sky(), time, windowSize(), clearColor(), renderTextures());
    // Copied after the scene pass, which may have created or dropped textures during Draw. A
    // texture that no camera has drawn into gets 0.
    for (const auto& [name, texture] : renderTextures()) {
        MutableRenderTexture(name)->glTexture = _scene->TextureOf(name);
    }
    // The UI pass draws over the finished 3D frame, into the window's framebuffer.
    _uiPass.Draw(world, uiDrawList(), windowSize());
    stats.drawCalls += _scene->DrawOverUi(plan, sky(), time, windowSize());
    if (_overlay != nullptr) {
        _overlay->DrawOverlay(world, windowSize());
    }
}

void GlRenderServer::EndFrame() {
    if (_pendingScreenshot) {
        // The back buffer holds the finished frame until the swap; after it, nothing defined.
        const std::filesystem::path path = *_pendingScreenshot;
        // Cleared before capturing, so one request is tried once even if writing fails.
        _pendingScreenshot.reset();
        Capture(path);
    }
    SDL_GL_SwapWindow(_window);
}

void GlRenderServer::Capture(const std::filesystem::path& path) const {
    const WindowSize size = windowSize();
    // Four bytes a pixel: a 540 by 960 drawable needs 2,073,600. GL returns the bottom row first,
    // which is why the bottom-up writer is used.
    std::vector<uint8_t> pixels(static_cast<size_t>(size.width) * size.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // A file that cannot be written is logged rather than thrown, so the frame still reaches its
    // swap.
    try {
        WritePngBottomUp(path, size, pixels);
        EngineLog::Info("Screenshot written to " + path.string());
    } catch (const RenderError& e) {
        EngineLog::Error(e.what());
    }
}

}  // namespace engine
