#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/haptics/HapticPatterns.h"
#include "engine/haptics/HapticsServer.h"

struct _SDL_GameController;

namespace engine {

// Rumbles the first game controller that can, through SDL. A pattern's later pulses are
// started from the frame's update as their time comes. With no rumbling controller attached
// every call does nothing; one plugged in later is picked up on the next call.
class SdlHapticsServer final : public HapticsServer {
public:
    // Throws std::runtime_error when SDL cannot start its game-controller subsystem.
    SdlHapticsServer();
    ~SdlHapticsServer() override;
    SdlHapticsServer(const SdlHapticsServer&) = delete;
    SdlHapticsServer& operator=(const SdlHapticsServer&) = delete;

    std::string_view driverName() const override { return "sdl"; }
    bool supported() const override;

    void OnUpdate(World& world) override;

protected:
    void PlayImpact(HapticImpact impact) override { Start(RumbleOf(impact), false); }
    void PlayNotification(HapticNotification notification) override {
        Start(RumbleOf(notification), false);
    }
    void PlayContinuous(float intensity, float seconds, float sharpness) override;
    void StopContinuousHaptic() override;
    void StopAllHaptics() override;

private:
    struct Pending {
        uint64_t atMs;
        RumblePulse pulse;
    };
    _SDL_GameController* Controller() const;
    void Start(std::span<const RumblePulse> pulses, bool continuous);
    void Rumble(const RumblePulse& pulse) const;

    mutable _SDL_GameController* _controller = nullptr;
    std::vector<Pending> _pending;
    uint64_t _continuousUntilMs = 0;
};

}  // namespace engine
