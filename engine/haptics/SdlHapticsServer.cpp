/*
 * Plays rumble pulses on one SDL game controller. Start sends pulses due at once and queues the
 * others with an absolute time, and OnUpdate sends those when their time has come, so later pulses
 * depend on regular updates. Everything reaches the device through Rumble, which asks Controller
 * for a usable device each time.
 */
#include "engine/haptics/SdlHapticsServer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

Uint16 MotorStrength(float unit) {
    // Clamping first keeps the product within 16 bits; 0.5 becomes 32768 after rounding.
    return static_cast<Uint16>(std::lround(std::clamp(unit, 0.0F, 1.0F) * 0xFFFF));
}

}  // namespace

SdlHapticsServer::SdlHapticsServer() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        throw std::runtime_error(std::string("SDL could not start its game controllers: ") +
                                 SDL_GetError());
    }
}

// The motors are stopped and the controller closed before the subsystem that owns them is
// released.
SdlHapticsServer::~SdlHapticsServer() {
    if (_controller != nullptr) {
        SDL_GameControllerRumble(_controller, 0, 0, 0);
        SDL_GameControllerClose(_controller);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Keeps the open controller while it is attached; otherwise closes it and searches again. The
// cache is mutable so that supported() can search too.
SDL_GameController* SdlHapticsServer::Controller() const {
    if (_controller != nullptr && SDL_GameControllerGetAttached(_controller) == SDL_TRUE) {
        return _controller;
    }
    if (_controller != nullptr) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) != SDL_TRUE) {
            continue;
        }
        SDL_GameController* found = SDL_GameControllerOpen(i);
        if (found != nullptr && SDL_GameControllerHasRumble(found) == SDL_TRUE) {
            _controller = found;
            return found;
        }
        if (found != nullptr) {
            SDL_GameControllerClose(found);
        }
    }
    return nullptr;
}

bool SdlHapticsServer::supported() const {
    return Controller() != nullptr;
}

void SdlHapticsServer::Rumble(const RumblePulse& pulse) const {
    if (SDL_GameController* controller = Controller(); controller != nullptr) {
        SDL_GameControllerRumble(controller, MotorStrength(pulse.low), MotorStrength(pulse.high),
                                 pulse.lengthMs);
    }
}

void SdlHapticsServer::Start(std::span<const RumblePulse> pulses, bool continuous) {
    if (Controller() == nullptr || pulses.empty()) {
        return;
    }
    const uint64_t now = SDL_GetTicks64();
    // A new haptic replaces the rest of the one before, as a motor can do one thing at a time.
    _pending.clear();
    // An impact or notification sets this to 0, so a later StopContinuousHaptic doesn't cut it
    // short.
    _continuousUntilMs = continuous ? now + pulses.front().lengthMs : 0;
    for (const RumblePulse& pulse : pulses) {
        if (pulse.startMs == 0) {
            Rumble(pulse);
        } else {
            // A failure pattern started at 1000 plays its first pulse now and queues the others
            // for 1120 and 1240.
            _pending.push_back({now + pulse.startMs, pulse});
        }
    }
}

void SdlHapticsServer::OnUpdate(World& /*world*/) {
    if (_pending.empty()) {
        return;
    }
    const uint64_t now = SDL_GetTicks64();
    // Pulses still waiting move to the front and due ones to the back, both in their old order.
    // After a long frame several may be due, and the last one sent replaces the others.
    auto due = std::stable_partition(_pending.begin(), _pending.end(),
                                     [now](const Pending& p) { return p.atMs > now; });
    for (auto it = due; it != _pending.end(); ++it) {
        Rumble(it->pulse);
    }
    _pending.erase(due, _pending.end());
}

void SdlHapticsServer::PlayContinuous(float intensity, float seconds, float sharpness) {
    const RumblePulse pulse = RumbleOfContinuous(intensity, seconds, sharpness);
    Start(std::span<const RumblePulse>(&pulse, 1), true);
}

void SdlHapticsServer::StopContinuousHaptic() {
    // Zero strength stops the motors, but only while the buzz should still be running.
    if (_continuousUntilMs > SDL_GetTicks64()) {
        Rumble(RumblePulse{});
    }
    _continuousUntilMs = 0;
}

void SdlHapticsServer::StopAllHaptics() {
    _pending.clear();
    _continuousUntilMs = 0;
    Rumble(RumblePulse{});
}

}  // namespace engine
