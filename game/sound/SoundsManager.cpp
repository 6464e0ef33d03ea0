/*
 * Turns the catalogue into playable sources: on creation each clip of each pack gets its own
 * AudioSource on the manager's game object, and the clip keeps a reference to it. Sound later
 * reaches those sources through Clips(), which exposes the current pack alone.
 */
#include "game/sound/SoundsManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/EngineLog.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void SoundsManager::Describe(engine::TypeBuilder& t) {
    t.Field("_content", &SoundsManager::_content)
        .Field("_currentSoundPack", &SoundsManager::_currentSoundPack);
}

void SoundsManager::OnCreate() {
    // Covers all packs, not just the current one, so SetSoundPack can switch by changing an index.
    for (size_t p = 0; p < _content.Sounds.size(); ++p) {
        for (SoundClip& clip : _content.Sounds[p].Clips) {
            MakeSource(clip, p);
        }
    }
}

void SoundsManager::MakeSource(SoundClip& clip, size_t pack) {
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    source.clip = clip.clip;
    source.loop = clip.loop;
    // Sounds start only when asked for, not when the manager is created.
    source.playOnAwake = false;
    // A clip the mixer would refuse is played at the nearest level it takes, and said so, so
    // one slip in the catalogue does not take the others down with it.
    const std::string where =
        "SoundsManager: pack " + std::to_string(pack) + ", clip \"" + clip.name + "\": ";
    // A volume of 1.5 plays at 1.0 and logs an error. The clip itself keeps 1.5, which is what
    // Sound::GetVolume then returns.
    source.volume = std::clamp(clip.volume, 0.0F, 1.0F);
    if (source.volume != clip.volume) {
        engine::EngineLog::Error(where + "volume " + std::to_string(clip.volume) +
                                 " lies outside 0 to 1");
    }
    source.pitch =
        std::clamp(clip.pitch, engine::AudioServer::kMinPitch, engine::AudioServer::kMaxPitch);
    if (source.pitch != clip.pitch) {
        engine::EngineLog::Error(where + "pitch " + std::to_string(clip.pitch) +
                                 " lies outside what the mixer plays");
    }
    // Logged without returning, so the clip still gets a source and lookups by name do not throw
    // for want of one.
    if (clip.clip.empty()) {
        engine::EngineLog::Error(where + "names no audio clip");
    }
    clip.Source = source;
}

std::vector<SoundClip>& SoundsManager::Clips() {
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    // Content without packs has no valid index, so even the default 0 throws.
    if (_currentSoundPack < 0 || static_cast<size_t>(_currentSoundPack) >= _content.Sounds.size()) {
        throw std::out_of_range("SoundsManager: there is no sound pack " +
                                std::to_string(_currentSoundPack) + " (the content has " +
                                std::to_string(_content.Sounds.size()) + ")");
    }
    return _content.Sounds[static_cast<size_t>(_currentSoundPack)].Clips;
}

}  // namespace game
