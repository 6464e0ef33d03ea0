/*
 * Checks arguments and hands out voice ids, then passes the work to the back end's virtual
 * methods. Mute, master volume and listener count live here, and each method that changes one ends
 * in OnLevelsChanged so playing voices can follow.
 */
#include "engine/audio/AudioServer.h"

#include <stdexcept>
#include <string>

#include "engine/core/Math.h"

namespace engine {

void AudioServer::RequirePitch(float pitch) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well.
    if (!(pitch >= kMinPitch && pitch <= kMaxPitch)) {
        throw std::invalid_argument("a clip's pitch must lie between " + std::to_string(kMinPitch) +
                                    " and " + std::to_string(kMaxPitch) + ", not " +
                                    std::to_string(pitch));
    }
}

AudioVoice AudioServer::Play(std::string_view clip, float volume) {
    VoiceSettings settings;
    settings.volume = volume;
    return Play(clip, settings);
}

AudioVoice AudioServer::Play(std::string_view clip, const VoiceSettings& settings) {
    if (clip.empty()) {
        throw std::invalid_argument("a clip to play needs a name");
    }
    RequireUnitInterval("a clip's volume", settings.volume);
    RequirePitch(settings.pitch);
    // Ids count up from 1, leaving 0 for no voice. The checks come first, so a refused call uses
    // up no id.
    const AudioVoice voice = _nextVoice++;
    StartVoice(voice, clip, settings);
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

void AudioServer::SetVolume(AudioVoice voice, float volume) {
    RequireUnitInterval("a clip's volume", volume);
    // Back ends are asked to change only a voice they report as playing, so they need not handle
    // ended ones. The volume is checked even when the voice has ended.
    if (IsPlaying(voice)) {
        ChangeVoiceVolume(voice, volume);
    }
}

void AudioServer::SetPitch(AudioVoice voice, float pitch) {
    RequirePitch(pitch);
    if (IsPlaying(voice)) {
        ChangeVoicePitch(voice, pitch);
    }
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

void AudioServer::AddListener() {
    ++_listeners;
    OnLevelsChanged();
}

void AudioServer::RemoveListener() {
    // Keeps the count from going below zero, where a later AddListener would not make the mixer
    // audible.
    if (_listeners > 0) {
        --_listeners;
    }
    OnLevelsChanged();
}

}  // namespace engine
