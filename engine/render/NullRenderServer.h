#pragma once

#include "engine/render/RenderServer.h"

namespace engine {

// Draws nothing: the back end of headless runs and tests. Frames are still framed and
// counted, so the Render stage runs the same way with or without a GPU.
class NullRenderServer final : public RenderServer {
public:
    // A headless screen is the UI's reference screen, a portrait phone.
    // planEveryFrame: plan each frame as a drawing back end would (tests of what frames
    // draw over time); otherwise only when lastFrame() is asked.
    explicit NullRenderServer(WindowSize size = {1080, 1920}, bool planEveryFrame = false)
        : _size(size), _planEveryFrame(planEveryFrame) {}

    std::string_view driverName() const override { return "null"; }
    WindowSize windowSize() const override { return _size; }
    void Screenshot(const std::filesystem::path& path) override;

protected:
    bool PlansEveryFrame() const override { return _planEveryFrame; }
    void BeginFrame() override {}
    void EndFrame() override {}

private:
    WindowSize _size;
    bool _planEveryFrame;
};

}  // namespace engine
