#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Server.h"

namespace engine {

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

// Draws the world once per frame in the Render stage, after everything else has moved. The
// frame itself (begin, clear, end) is run here so that every back end frames alike; a back end
// supplies what begin and end mean for it.
class RenderServer : public Server {
public:
    using ServerInterface = RenderServer;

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

protected:
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;

private:
    Color _clearColor{0.53F, 0.75F, 0.92F, 1.0F};  // an open sky
    int64_t _framesDrawn = 0;
    bool _inFrame = false;
};

}  // namespace engine
