#include "engine/audio/AudioServer.h"

#include <stdexcept>

#include "engine/core/Math.h"

namespace engine {

AudioVoice AudioServer::Play(std::string_view clip, float volume) {
    if (clip.empty()) {
        throw std::invalid_argument("a clip to play needs a name");
    }
    RequireUnitInterval("a clip's volume", volume);
    const AudioVoice voice = _nextVoice++;
    StartVoice(voice, clip, volume);
    return voice;
}

void AudioServer::Stop(AudioVoice voice) {
    if (voice != 0) {
        StopVoice(voice);
    }
}

void AudioServer::StopAll() {
    StopAllVoices();
}

void AudioServer::Mute() {
    _muted = true;
    OnLevelsChanged();
}

void AudioServer::Unmute() {
    _muted = false;
    OnLevelsChanged();
}

void AudioServer::SetMasterVolume(float volume) {
    RequireUnitInterval("the master volume", volume);
    _masterVolume = volume;
    OnLevelsChanged();
}

}  // namespace engine
