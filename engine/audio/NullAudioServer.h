#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioServer.h"

namespace engine {

// A clip the null mixer was asked to play, as it would have sounded when it started.
struct PlayedClip {
    AudioVoice voice = 0;
    std::string clip;
    float volume = 1.0F;         // as asked
    float audibleVolume = 1.0F;  // after mute, listeners and master volume
    float pitch = 1.0F;
    bool loop = false;
    int64_t frame = 0;  // the world's frame count at the time; 0 outside a world
};

// Makes no sound and needs no device: the back end of headless runs and tests. It keeps what
// would have played, so a test can read it. With no clip lengths to go by, a voice plays until
// it is stopped.
class NullAudioServer final : public AudioServer {
public:
    NullAudioServer() = default;
    explicit NullAudioServer(const World& world) : _world(&world) {}

    std::string_view driverName() const override { return "null"; }

    // Every clip started, in order, stopped or not.
    const std::vector<PlayedClip>& played() const { return _played; }
    // The voices not stopped yet, in the order they started.
    std::vector<AudioVoice> playing() const;
    // What a playing voice is heard at now (0 once stopped, muted or unheard).
    float CurrentAudibleVolume(AudioVoice voice) const;
    // A playing voice's pitch now; 0 once stopped.
    float CurrentPitch(AudioVoice voice) const;

protected:
    void StartVoice(AudioVoice voice, std::string_view clip,
                    const VoiceSettings& settings) override;
    void StopVoice(AudioVoice voice) override;
    void StopAllVoices() override { _voices.clear(); }
    bool VoicePlaying(AudioVoice voice) const override { return Find(voice) != nullptr; }
    void ChangeVoiceVolume(AudioVoice voice, float volume) override;
    void ChangeVoicePitch(AudioVoice voice, float pitch) override;

private:
    struct Voice {
        AudioVoice id;
        VoiceSettings settings;
    };
    const Voice* Find(AudioVoice voice) const;
    Voice* Find(AudioVoice voice);

    const World* _world = nullptr;
    std::vector<PlayedClip> _played;
    std::vector<Voice> _voices;
};

}  // namespace engine
