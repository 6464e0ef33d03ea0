/*
 * Keeps the books of a mixer without making sound: _voices holds the voices not yet stopped, with
 * their current settings, and _played gains a record at each start.
 */
#include "engine/audio/NullAudioServer.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"

namespace engine {

std::vector<AudioVoice> NullAudioServer::playing() const {
    std::vector<AudioVoice> ids;
    ids.reserve(_voices.size());
    for (const Voice& v : _voices) {
        ids.push_back(v.id);
    }
    return ids;
}

float NullAudioServer::CurrentAudibleVolume(AudioVoice voice) const {
    const Voice* v = Find(voice);
    // Worked out at the time of asking, so mute, listeners and master volume count as they are
    // now; an unknown voice gives 0.
    return v != nullptr ? AudibleVolume(v->settings.volume) : 0.0F;
}

float NullAudioServer::CurrentPitch(AudioVoice voice) const {
    const Voice* v = Find(voice);
    return v != nullptr ? v->settings.pitch : 0.0F;
}

void NullAudioServer::StartVoice(AudioVoice voice, std::string_view clip,
                                 const VoiceSettings& settings) {
    const int64_t frame = _world != nullptr ? _world->frameCount() : 0;
    // The record keeps both the requested and the audible volume at the start: 0.5 under a master
    // volume of 0.5 is logged as 0.5 and 0.25, or 0.5 and 0 while muted.
    _played.push_back({voice, std::string(clip), settings.volume, AudibleVolume(settings.volume),
                       settings.pitch, settings.loop, frame});
    _voices.push_back({voice, settings});
}

void NullAudioServer::StopVoice(AudioVoice voice) {
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void NullAudioServer::ChangeVoiceVolume(AudioVoice voice, float volume) {
    // Find's result is used unchecked because AudioServer calls this only after IsPlaying has said
    // yes.
    Find(voice)->settings.volume = volume;
}

void NullAudioServer::ChangeVoicePitch(AudioVoice voice, float pitch) {
    Find(voice)->settings.pitch = pitch;
}

const NullAudioServer::Voice* NullAudioServer::Find(AudioVoice voice) const {
    auto it = std::find_if(_voices.begin(), _voices.end(),
                           [voice](const Voice& v) { return v.id == voice; });
    // The pointer leads into _voices, so use it before a voice is added or removed.
    return it != _voices.end() ? &*it : nullptr;
}

NullAudioServer::Voice* NullAudioServer::Find(AudioVoice voice) {
    return const_cast<Voice*>(std::as_const(*this).Find(voice));
}

}  // namespace engine
