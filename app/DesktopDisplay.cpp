/*
 * Finds an SDL video driver that can show a window and works out how large the game's window
 * should be. Open tries the candidates drawn from the environment one at a time and returns an
 * object that holds SDL's video subsystem until it is destroyed. If none starts, the reasons are
 * gathered into one RenderError, which GameHost may answer by running headless.
 */
#include "app/DesktopDisplay.h"

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace app {

namespace {

bool ShowsNothing(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// A variable that is set but empty counts as unset.
bool Set(const char* value) {
    return value != nullptr && value[0] != '\0';
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out;
}

}  // namespace

std::vector<std::string> VideoDriverCandidates(const char* videoDriver, const char* display,
                                               const char* waylandDisplay) {
    std::vector<std::string> out;
    if (Set(videoDriver)) {
        std::stringstream list(videoDriver);
        std::string name;
        while (std::getline(list, name, ',')) {
            if (!name.empty() && !ShowsNothing(name)) {
                out.push_back(name);
            }
        }
        // Returns even when nothing is left: "offscreen,x11" gives only x11, and "offscreen" alone
        // gives an empty list. An explicit request is not replaced by a guess from the display
        // variables.
        return out;
    }
    if (Set(waylandDisplay)) {
        out.emplace_back("wayland");
    }
    if (Set(display)) {
        out.emplace_back("x11");
    }
    return out;
}

engine::WindowSize FitPortraitWindow(int displayWidth, int displayHeight) {
    // On 1920x1080 the height is 864 and the width 486, well within the limit of 1728. On
    // 1080x2400 the first try is 1080x1920, wider than the limit of 972, so it becomes 972x1728.
    int height = static_cast<int>(std::lround(displayHeight * 0.8));
    int width = static_cast<int>(std::lround(height * 9.0 / 16.0));
    const int widest = static_cast<int>(std::lround(displayWidth * 0.9));
    if (width > widest) {
        width = widest;
        height = static_cast<int>(std::lround(width * 16.0 / 9.0));
    }
    // The smallest size is itself 9:16 and keeps a tiny display from giving a window of zero size.
    return {std::max(width, 90), std::max(height, 160)};
}

std::unique_ptr<DesktopDisplay> DesktopDisplay::Open() {
    const char* asked = ::getenv("SDL_VIDEODRIVER");
    const std::vector<std::string> candidates =
        VideoDriverCandidates(asked, ::getenv("DISPLAY"), ::getenv("WAYLAND_DISPLAY"));
    if (candidates.empty()) {
        throw engine::RenderError(Set(asked)
                                      ? std::string("No display: SDL_VIDEODRIVER=") + asked +
                                            " names no video driver that shows a window"
                                      : "No display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    std::string reasons;
    for (const std::string& driver : candidates) {
        // Named explicitly, so SDL cannot settle on a driver that shows nothing.
        ::setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            reasons += (reasons.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
            continue;
        }
        const char* current = SDL_GetCurrentVideoDriver();
        if (current != nullptr && driver == current) {
            return std::unique_ptr<DesktopDisplay>(new DesktopDisplay(driver));
        }
        // Balances the successful init, so the next candidate starts afresh.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        reasons += (reasons.empty() ? "" : "; ") + driver + ": started as " +
                   (current != nullptr ? current : "nothing");
    }
    if (Set(asked)) {
        ::setenv("SDL_VIDEODRIVER", asked, 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
    throw engine::RenderError("No display: no video driver starts (tried " + Joined(candidates) +
                              ": " + reasons + ")");
}

DesktopDisplay::~DesktopDisplay() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::WindowSize DesktopDisplay::GameWindowSize() const {
    SDL_Rect usable{0, 0, 0, 0};
    // Usable bounds leave out panels and docks. If they cannot be had, the full desktop mode is
    // used, and failing that a fixed 9:16 size.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.h <= 0) {
            return {540, 960};
        }
        usable = {0, 0, mode.w, mode.h};
    }
    return FitPortraitWindow(usable.w, usable.h);
}

}  // namespace app
