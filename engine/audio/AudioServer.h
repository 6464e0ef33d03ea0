#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/core/Server.h"

namespace engine {

// One playing clip, for stopping it again. Zero is no voice.
using AudioVoice = uint64_t;

// A back end that cannot start (no device, SDL refused): the message says why.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How one voice plays: volume 0 to 1 (before mute and master volume), pitch as a playback
// speed factor (1 is as recorded), and whether it starts over when it ends.
struct VoiceSettings {
    float volume = 1.0F;
    float pitch = 1.0F;
    bool loop = false;
};

// Plays the game's sound clips in the Audio stage. The interface keeps the mute switch, the
// master volume and the count of enabled listeners, and checks every argument, so each back
// end only makes the sound. Nothing is heard while muted or while no listener is enabled;
// voices keep playing silently meanwhile and are heard again once both allow it.
class AudioServer : public Server {
public:
    using ServerInterface = AudioServer;

    static constexpr float kMinPitch = 0.05F;
    static constexpr float kMaxPitch = 4.0F;

    ServerStage stage() const final { return ServerStage::Audio; }

    // The name that picks this back end on the command line ("null", "sdl").
    virtual std::string_view driverName() const = 0;

    // Throws std::invalid_argument for a pitch outside kMinPitch to kMaxPitch.
    static void RequirePitch(float pitch);

    // Starts the clip (a resource path without extension, "Sounds/coins_collect") at volume,
    // 0 to 1, scaled by the master volume. Throws std::invalid_argument for an empty clip name,
    // a volume outside 0 to 1 or a pitch outside kMinPitch to kMaxPitch.
    AudioVoice Play(std::string_view clip, float volume = 1.0F);
    AudioVoice Play(std::string_view clip, const VoiceSettings& settings);
    // Stops one voice; a voice that already ended (or never was) is ignored.
    void Stop(AudioVoice voice);
    void StopAll();
    bool IsPlaying(AudioVoice voice) const { return voice != 0 && VoicePlaying(voice); }
    // Change a playing voice; an ended voice is ignored. Same argument checks as Play.
    void SetVolume(AudioVoice voice, float volume);
    void SetPitch(AudioVoice voice, float pitch);

    void Mute();
    void Unmute();
    bool muted() const { return _muted; }
    // Throws std::invalid_argument for a volume outside 0 to 1.
    void SetMasterVolume(float volume);
    float masterVolume() const { return _masterVolume; }

    // The enabled listeners (AudioListener components) announce themselves here.
    void AddListener();
    void RemoveListener();
    int listenerCount() const { return _listeners; }
    // Whether anything can be heard: not muted and some listener enabled.
    bool audible() const { return !_muted && _listeners > 0; }
    // What a clip played at volume is heard at now.
    float AudibleVolume(float volume) const { return audible() ? volume * _masterVolume : 0.0F; }

protected:
    virtual void StartVoice(AudioVoice voice, std::string_view clip,
                            const VoiceSettings& settings) = 0;
    virtual void StopVoice(AudioVoice voice) = 0;
    virtual void StopAllVoices() = 0;
    virtual bool VoicePlaying(AudioVoice voice) const = 0;
    virtual void ChangeVoiceVolume(AudioVoice voice, float volume) = 0;
    virtual void ChangeVoicePitch(AudioVoice voice, float pitch) = 0;
    // The mute switch, the listeners or the master volume changed: playing voices follow.
    virtual void OnLevelsChanged() {}

private:
    AudioVoice _nextVoice = 1;
    float _masterVolume = 1.0F;
    bool _muted = false;
    int _listeners = 0;
};

}  // namespace engine
