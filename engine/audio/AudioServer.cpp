#include "engine/audio/AudioServer.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

void CheckVolume(const char* what, float volume) {
    // Written so that NaN fails too.
    if (!(volume >= 0.0F && volume <= 1.0F)) {
        throw std::invalid_argument(std::string(what) + " must be between 0 and 1, not " +
                                    std::to_string(volume));
    }
}

}  // namespace

AudioVoice AudioServer::Play(std::string_view clip, float volume) {
    if (clip.empty()) {
        throw std::invalid_argument("a clip to play needs a name");
    }
    CheckVolume("a clip's volume", volume);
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
    CheckVolume("the master volume", volume);
    _masterVolume = volume;
    OnLevelsChanged();
}

}  // namespace engine
