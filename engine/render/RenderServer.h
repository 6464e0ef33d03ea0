#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Server.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/SkySettings.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiServer.h"

namespace engine {

class Camera;
class RenderPlan;

// A render back end that cannot do what it was asked: no window, no GL context, nothing drawn
// to capture, a file that cannot be written.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The size of what a frame is drawn into, in pixels.
struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// An offscreen picture a camera draws into (Camera::targetTexture names it). Its owner sets
// its size; the GL back end fills glTexture with the colour texture (0 until the first frame
// that draws it, and always 0 on the null back end), which the UI pass can show as an image.
struct RenderTexture {
    std::string name;
    WindowSize size;
    uint32_t glTexture = 0;
};

// What one camera drew in the last frame.
struct CameraStats {
    Ref<Camera> camera;
    std::string name;  // the camera's object
    // Meshes drawn, opaque and blended; a static batch in view counts every mesh merged into it.
    int objects = 0;
    int shadowCasters = 0;
    // Particle emitters drawn, one draw call each.
    int particleEmitters = 0;
};

// A raw image the UI showed in the last frame.
struct UiTextureStats {
    std::string texture;  // the render texture's name
    Rect screenRect;      // screen pixels, origin at the lower left
    // A camera of the frame draws into the texture, so a back end that draws pixels shows its
    // picture there.
    bool drawn = false;
};

// What the last frame drew. The null back end counts the draw calls a GL frame of the same
// world would make; the GL back end counts the calls it made.
struct RenderStats {
    int drawCalls = 0;
    std::vector<CameraStats> cameras;  // in drawing order
    // The UI's raw images, in the order the UI draws them (back to front).
    std::vector<UiTextureStats> uiTextures;
};

// Draws the world once per frame in the Render stage, after everything else has moved. The
// frame itself (begin, clear, end) is run here so that every back end frames alike; a back end
// supplies what begin and end mean for it.
class RenderServer : public Server {
public:
    using ServerInterface = RenderServer;

    RenderServer();
    ~RenderServer() override;

    ServerStage stage() const final { return ServerStage::Render; }
    void OnRender(World& world) final;

    // The name that picks this back end on the command line ("gl", "null").
    virtual std::string_view driverName() const = 0;
    virtual WindowSize windowSize() const = 0;
    // Writes the next frame drawn as a PNG file at path. Throws RenderError at once when the
    // back end draws no pixels; a capture that fails later is logged.
    virtual void Screenshot(const std::filesystem::path& path) = 0;

    // What every frame starts from before anything is drawn.
    const Color& clearColor() const { return _clearColor; }
    void SetClearColor(const Color& color) { _clearColor = color; }

    int64_t framesDrawn() const { return _framesDrawn; }
    bool inFrame() const { return _inFrame; }

    // What the last frame drew. The null back end works it out only when asked (unless told to
    // plan every frame), from the world as the frame left it, so headless games pay nothing
    // for it; static batching, which counts the frames a mesh keeps still, then sees only the
    // frames asked about.
    const RenderStats& lastFrame() const;

    SkySettings& sky() { return _sky; }
    const SkySettings& sky() const { return _sky; }

    // The meshes of this world's mesh filters.
    MeshLibrary& meshes() { return _meshes; }

    // Makes the render texture name, or resizes it. Throws std::invalid_argument for an empty
    // name or a size that is not positive.
    RenderTexture& SetRenderTexture(const std::string& name, WindowSize size);
    void RemoveRenderTexture(std::string_view name);
    // None when no one has made it.
    const RenderTexture* FindRenderTexture(std::string_view name) const;

protected:
    // False for a back end that draws nothing and was not asked to plan every frame: its
    // frames are planned on demand (lastFrame).
    virtual bool PlansEveryFrame() const { return true; }
    virtual void BeginFrame() = 0;
    // Draws the planned passes between BeginFrame and EndFrame; the base draws nothing.
    virtual void DrawFrame(World& world, const RenderPlan& plan, RenderStats& stats);
    virtual void EndFrame() = 0;

    RenderTexture* MutableRenderTexture(std::string_view name);
    // The UI's draw list of this frame, built once when the frame was counted, for the pass
    // that draws it.
    const std::vector<UiDrawItem>& uiDrawList() const { return _uiItems; }
    const std::map<std::string, RenderTexture, std::less<>>& renderTextures() const {
        return _renderTextures;
    }

private:
    void CountPlan(World& world);
    void CountUiTextures(World& world);

    Color _clearColor{0.53F, 0.75F, 0.92F, 1.0F};  // an open sky
    int64_t _framesDrawn = 0;
    bool _inFrame = false;
    SkySettings _sky;
    MeshLibrary _meshes;
    std::map<std::string, RenderTexture, std::less<>> _renderTextures;
    std::unique_ptr<RenderPlan> _plan;
    RenderStats _stats;
    std::vector<UiDrawItem> _uiItems;
    // The world of the last frame while its plan is still to be worked out (PlansEveryFrame false).
    mutable World* _unplannedWorld = nullptr;
};

}  // namespace engine
