/*
 * Ties one voice of the world's mixer to a component. _voice holds the id of the last clip
 * started, and 0 before any start or after Stop. The mixer is looked up on each call, so it may be
 * absent.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

void AudioSource::Describe(TypeBuilder& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

AudioServer* AudioSource::Server() const {
    return world().GetServer<AudioServer>();
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    AudioServer* server = Server();
    // Without a mixer or a clip name nothing changes, and a voice already playing goes on.
    if (server == nullptr || clip.empty()) {
        return;
    }
    // Ends the previous voice first, as its id is about to be overwritten; an id of 0 is ignored.
    server->Stop(_voice);
    VoiceSettings settings;
    settings.volume = volume;
    settings.pitch = pitch;
    settings.loop = loop;
    _voice = server->Play(clip, settings);
}

void AudioSource::Stop() {
    if (AudioServer* server = Server(); server != nullptr) {
        server->Stop(_voice);
    }
    _voice = 0;
}

bool AudioSource::isPlaying() const {
    const AudioServer* server = Server();
    return server != nullptr && server->IsPlaying(_voice);
}

void AudioSource::SetVolume(float value) {
    // Checked before storing, so a refused value leaves the field as it was, even in a world
    // without a mixer.
    RequireUnitInterval("a source's volume", value);
    volume = value;
    if (AudioServer* server = Server(); server != nullptr) {
        server->SetVolume(_voice, value);
    }
}

void AudioSource::SetPitch(float value) {
    AudioServer::RequirePitch(value);
    pitch = value;
    if (AudioServer* server = Server(); server != nullptr) {
        server->SetPitch(_voice, value);
    }
}

}  // namespace engine
