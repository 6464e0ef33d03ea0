/*
 * Plays clips on SDL_mixer channels. StartVoice takes the clip's chunk from a cache, swaps it for
 * a resampled copy when the pitch is not 1, and notes the voice and its requested volume in
 * _channels, whose index is the mixer channel number. The other voice calls find their channel by
 * searching that table, so a clip that ends by itself needs no callback. What is heard is worked
 * out afresh from the stored volume whenever that volume or the shared levels change.
 */
#include "engine/audio/SdlAudioServer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

#include "engine/platform/EngineLog.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;

// Pitches are kept to a thousandth, so a slider's jitter does not make a copy per frame.
int PitchKey(float pitch) {
    // Rounds to the nearest thousandth: 1.2504 gives 1250, and 0.9996 gives 1000, which StartVoice
    // takes as unpitched.
    return static_cast<int>(std::lround(pitch * 1000.0F));
}

}  // namespace

void SdlAudioServer::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

SdlAudioServer::SdlAudioServer(ClipLocator locator) : _locator(std::move(locator)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw AudioError(std::string("SDL could not start its audio: ") + SDL_GetError());
    }
    // Loaded clips are converted to this format, and PitchedChunk relies on it when it reads
    // samples as native int16_t.
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        // Copied before the shutdown below, which could replace SDL's error text. The destructor
        // does not run when a constructor throws, so the subsystem has to be closed here.
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw AudioError("SDL_mixer could not open the audio device: " + reason);
    }
    int frequency = 0;
    Uint16 format = 0;
    // The device may open with a channel count other than the two asked for, and PitchedChunk
    // needs the real one to find frame boundaries.
    Mix_QuerySpec(&frequency, &format, &_deviceChannels);
    Mix_AllocateChannels(kChannels);
    _channels.resize(kChannels);
}

SdlAudioServer::~SdlAudioServer() {
    // Halting comes first so no channel still reads a chunk being freed. The caches are emptied by
    // hand because members are destroyed only after this body, when the mixer would already be
    // closed.
    Mix_HaltChannel(-1);
    _pitched.clear();
    _clips.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioServer::ClipChunk(std::string_view clip) {
    if (auto it = _clips.find(clip); it != _clips.end()) {
        return it->second.get();
    }
    ChunkPtr chunk;
    const std::optional<std::filesystem::path> file = _locator ? _locator(clip) : std::nullopt;
    if (!file) {
        EngineLog::Error("audio: no sound clip \"" + std::string(clip) + "\" among the resources");
    } else {
        chunk.reset(Mix_LoadWAV(file->string().c_str()));
        if (!chunk) {
            EngineLog::Error("audio: cannot read the sound clip " + file->string() + ": " +
                             Mix_GetError());
        }
    }
    Mix_Chunk* raw = chunk.get();
    // A failed load is stored too, as null, so later plays return early without searching, reading
    // or logging again.
    _clips.emplace(std::string(clip), std::move(chunk));
    return raw;
}

Mix_Chunk* SdlAudioServer::PitchedChunk(std::string_view clip, Mix_Chunk& source, float pitch) {
    const auto key = std::make_pair(std::string(clip), PitchKey(pitch));
    if (auto it = _pitched.find(key); it != _pitched.end()) {
        return it->second.chunk.get();
    }
    // The device format is signed 16-bit; playing faster reads the source at a stride of pitch
    // frames, with linear interpolation between neighbours.
    const int channels = std::max(1, _deviceChannels);
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels);
    const size_t inFrames = source.alen / frameBytes;
    // Pitch divides the length: 1000 frames become 500 at pitch 2 and 2000 at pitch 0.5.
    const auto outFrames = static_cast<size_t>(static_cast<double>(inFrames) / pitch);
    std::vector<int16_t> in(inFrames * static_cast<size_t>(channels));
    std::memcpy(in.data(), source.abuf, in.size() * sizeof(int16_t));
    Pitched copy;
    copy.samples.resize(outFrames * frameBytes);
    auto* out = reinterpret_cast<int16_t*>(copy.samples.data());
    for (size_t f = 0; f < outFrames; ++f) {
        // Output frame 3 at pitch 1.5 reads position 4.5, halfway between source frames 4 and 5.
        const double at = static_cast<double>(f) * pitch;
        const auto i = static_cast<size_t>(at);
        // The last source frame has no neighbour, so it is blended with itself: at pitch 0.5,
        // output frame 1999 of a 1000-frame clip reads 999.5, and both i and j are 999.
        const size_t j = std::min(i + 1, inFrames - 1);
        const double t = at - static_cast<double>(i);
        for (int c = 0; c < channels; ++c) {
            const double a = in[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            const double b = in[j * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            out[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    // The mixer does not copy this buffer, so samples must live as long as the chunk. Moving the
    // vector into the map keeps its heap block, and the pointer stays valid.
    copy.chunk.reset(
        Mix_QuickLoad_RAW(copy.samples.data(), static_cast<Uint32>(copy.samples.size())));
    Mix_Chunk* raw = copy.chunk.get();
    _pitched.emplace(key, std::move(copy));
    return raw;
}

void SdlAudioServer::StartVoice(AudioVoice voice, std::string_view clip,
                                const VoiceSettings& settings) {
    Mix_Chunk* chunk = ClipChunk(clip);
    if (chunk == nullptr) {
        return;
    }
    // A clip without data keeps its plain chunk, as there is no frame to interpolate.
    if (PitchKey(settings.pitch) != 1000 && chunk->alen > 0) {
        chunk = PitchedChunk(clip, *chunk, settings.pitch);
    }
    // The first -1 asks for any free channel; as a loop count, -1 repeats until halted and 0 plays
    // once.
    const int channel = Mix_PlayChannel(-1, chunk, settings.loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        EngineLog::Warning("audio: every mixer channel is busy; \"" + std::string(clip) +
                           "\" is not played");
        return;
    }
    // Overwrites whatever finished voice the slot still named.
    _channels[static_cast<size_t>(channel)] = {voice, settings.volume};
    // A mixer channel keeps the volume of its previous sound, so it is set on every start.
    ApplyVolume(channel);
}

int SdlAudioServer::ChannelOf(AudioVoice voice) const {
    for (int c = 0; c < kChannels; ++c) {
        if (_channels[static_cast<size_t>(c)].voice == voice) {
            // A slot keeps its voice after the clip runs out, so the mixer decides whether it is
            // still playing.
            return Mix_Playing(c) != 0 ? c : -1;
        }
    }
    return -1;
}

void SdlAudioServer::StopVoice(AudioVoice voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        _channels[static_cast<size_t>(channel)].voice = 0;
    }
}

void SdlAudioServer::StopAllVoices() {
    Mix_HaltChannel(-1);
    for (Channel& c : _channels) {
        c.voice = 0;
    }
}

bool SdlAudioServer::VoicePlaying(AudioVoice voice) const {
    return ChannelOf(voice) >= 0;
}

void SdlAudioServer::ChangeVoiceVolume(AudioVoice voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        _channels[static_cast<size_t>(channel)].volume = volume;
        ApplyVolume(channel);
    }
}

void SdlAudioServer::ChangeVoicePitch(AudioVoice /*voice*/, float /*pitch*/) {
    // A playing chunk cannot change speed; the new pitch applies from the next Play.
}

void SdlAudioServer::OnLevelsChanged() {
    // Idle channels are included harmlessly, since StartVoice sets the volume again.
    for (int c = 0; c < kChannels; ++c) {
        ApplyVolume(c);
    }
}

void SdlAudioServer::ApplyVolume(int channel) {
    const float heard = AudibleVolume(_channels[static_cast<size_t>(channel)].volume);
    // Maps 0-1 to the mixer's 0-128, so 0.5 becomes 64.
    Mix_Volume(channel, static_cast<int>(std::lround(heard * MIX_MAX_VOLUME)));
}

}  // namespace engine
