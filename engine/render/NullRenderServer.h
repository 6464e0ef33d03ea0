#pragma once

#include "engine/render/RenderServer.h"

namespace engine {

// Draws nothing: the back end of headless runs and tests. Frames are still framed and
// counted, so the Render stage runs the same way with or without a GPU.
class NullRenderServer final : public RenderServer {
public:
    // A headless screen is the UI's reference screen, a portrait phone.
    explicit NullRenderServer(WindowSize size = {1080, 1920}) : _size(size) {}

    std::string_view driverName() const override { return "null"; }
    WindowSize windowSize() const override { return _size; }
    void Screenshot(const std::filesystem::path& path) override;

protected:
    bool DrawsPixels() const override { return false; }
    void BeginFrame() override {}
    void EndFrame() override {}

private:
    WindowSize _size;
};

}  // namespace engine
