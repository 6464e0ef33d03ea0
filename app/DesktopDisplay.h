#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderServer.h"

namespace app {

// The video drivers to try, in order: those SDL_VIDEODRIVER names (a comma-separated list)
// when it is set, otherwise Wayland where WAYLAND_DISPLAY is set and X11 where DISPLAY is.
// Drivers that show nothing ("offscreen", "dummy") are never among them: without a display the
// game runs headless instead of drawing into an invisible window.
std::vector<std::string> VideoDriverCandidates(const char* videoDriver, const char* display,
                                               const char* waylandDisplay);

// A portrait 9:16 window at about 80 % of the display's usable height, narrowed to fit a
// display that is not tall enough for it.
engine::WindowSize FitPortraitWindow(int displayWidth, int displayHeight);

// SDL's video, started on a driver that shows windows, held for the life of the game.
class DesktopDisplay {
public:
    // Throws engine::RenderError("No display: ...") saying why none of the candidates starts.
    static std::unique_ptr<DesktopDisplay> Open();
    ~DesktopDisplay();
    DesktopDisplay(const DesktopDisplay&) = delete;
    DesktopDisplay& operator=(const DesktopDisplay&) = delete;

    const std::string& driver() const { return _driver; }
    // The window size for the game on the primary display.
    engine::WindowSize GameWindowSize() const;

private:
    explicit DesktopDisplay(std::string driver) : _driver(std::move(driver)) {}
    std::string _driver;
};

}  // namespace app
