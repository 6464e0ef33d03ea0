#pragma once

#include <string>

#include "tests/support/ScopedEnv.h"
#include "tests/support/Xvfb.h"

namespace test_support {

// A private X server with the environment that sends SDL's video there for as long as the
// session lives: DISPLAY set to it, no Wayland, the x11 driver. ok() is false, with reason()
// saying why, where Xvfb cannot start; the test then skips.
class X11Session {
public:
    explicit X11Session(const std::string& screen = "1280x1024x24") : _xvfb(screen) {}

    bool ok() const { return _xvfb.ok(); }
    const std::string& reason() const { return _xvfb.reason(); }
    const std::string& display() const { return _xvfb.display(); }

private:
    Xvfb _xvfb;
    ScopedEnv _display{"DISPLAY", _xvfb.ok() ? _xvfb.display().c_str() : ""};
    ScopedEnv _noWayland{"WAYLAND_DISPLAY", nullptr};
    ScopedEnv _x11{"SDL_VIDEODRIVER", "x11"};
};

}  // namespace test_support
