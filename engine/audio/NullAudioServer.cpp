#include "engine/audio/NullAudioServer.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

bool NullAudioServer::IsPlaying(AudioVoice voice) const {
    return std::find(_playing.begin(), _playing.end(), voice) != _playing.end();
}

void NullAudioServer::StartVoice(AudioVoice voice, std::string_view clip, float volume) {
    const int64_t frame = _world != nullptr ? _world->frameCount() : 0;
    _played.push_back({voice, std::string(clip), volume, AudibleVolume(volume), frame});
    _playing.push_back(voice);
}

void NullAudioServer::StopVoice(AudioVoice voice) {
    std::erase(_playing, voice);
}

}  // namespace engine
