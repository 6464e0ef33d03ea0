#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Server.h"

namespace engine {

// One playing clip, for stopping it again. Zero is no voice.
using AudioVoice = uint64_t;

// Plays the game's sound clips in the Audio stage. The interface keeps the mute switch and
// the master volume and checks every argument, so each back end only makes the sound.
class AudioServer : public Server {
public:
    using ServerInterface = AudioServer;

    ServerStage stage() const final { return ServerStage::Audio; }

    // The name that picks this back end on the command line ("null").
    virtual std::string_view driverName() const = 0;

    // Starts the clip (a resource path without extension, "Sounds/Coin") at volume, 0 to 1,
    // scaled by the master volume; a muted mixer starts it silent. Throws std::invalid_argument
    // for an empty clip name or a volume outside 0 to 1.
    AudioVoice Play(std::string_view clip, float volume = 1.0F);
    // Stops one voice; a voice that already ended (or never was) is ignored.
    void Stop(AudioVoice voice);
    void StopAll();

    void Mute();
    void Unmute();
    bool muted() const { return _muted; }
    // Throws std::invalid_argument for a volume outside 0 to 1.
    void SetMasterVolume(float volume);
    float masterVolume() const { return _masterVolume; }
    // What a clip played at volume is heard at now.
    float AudibleVolume(float volume) const { return _muted ? 0.0F : volume * _masterVolume; }

protected:
    virtual void StartVoice(AudioVoice voice, std::string_view clip, float volume) = 0;
    virtual void StopVoice(AudioVoice voice) = 0;
    virtual void StopAllVoices() = 0;
    // The mute switch or the master volume changed: playing voices follow.
    virtual void OnLevelsChanged() {}

private:
    AudioVoice _nextVoice = 1;
    float _masterVolume = 1.0F;
    bool _muted = false;
};

}  // namespace engine
