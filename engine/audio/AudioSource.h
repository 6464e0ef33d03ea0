#pragma once

#include <string>

#include "engine/audio/AudioServer.h"
#include "engine/core/Component.h"

namespace engine {

class TypeBuilder;

// Plays one clip through the world's mixer, one voice at a time: Play starts the clip from
// the start (stopping the voice before), Stop ends it. The settings apply to the voice playing
// now and to the next one. Without a mixer in the world it stays silent.
class AudioSource : public Component {
public:
    std::string clip;  // resource path without extension
    float volume = 1.0F;
    float pitch = 1.0F;
    bool loop = false;
    bool playOnAwake = false;

    static void Describe(TypeBuilder& t);

    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Stop();
    bool isPlaying() const;
    // Throw std::invalid_argument for values the mixer refuses (see AudioServer).
    void SetVolume(float value);
    void SetPitch(float value);
    AudioVoice voice() const { return _voice; }

private:
    AudioServer* Server() const;

    AudioVoice _voice = 0;
};

}  // namespace engine
