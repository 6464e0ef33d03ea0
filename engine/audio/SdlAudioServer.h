#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioServer.h"

struct Mix_Chunk;

namespace engine {

// Finds the WAV file of a clip name ("Sounds/coins_collect"); none when there is no such clip.
using ClipLocator = std::function<std::optional<std::filesystem::path>(std::string_view clip)>;

// Mixes the clips through SDL2_mixer on the default output device (or whatever SDL_AUDIODRIVER
// picks, "disk" included). Each voice takes one mixer channel; a clip file is loaded once, on
// first use. A pitch other than 1 plays a resampled copy of the clip (made once per pitch), so
// a voice keeps the pitch it started with: SetPitch on a playing voice takes effect at its next
// Play. A missing or unreadable clip is logged once and plays as silence.
class SdlAudioServer final : public AudioServer {
public:
    static constexpr int kChannels = 32;

    // Opens the device; throws AudioError with SDL's reason when it cannot.
    explicit SdlAudioServer(ClipLocator locator);
    ~SdlAudioServer() override;
    SdlAudioServer(const SdlAudioServer&) = delete;
    SdlAudioServer& operator=(const SdlAudioServer&) = delete;

    std::string_view driverName() const override { return "sdl"; }

protected:
    void StartVoice(AudioVoice voice, std::string_view clip,
                    const VoiceSettings& settings) override;
    void StopVoice(AudioVoice voice) override;
    void StopAllVoices() override;
    bool VoicePlaying(AudioVoice voice) const override;
    void ChangeVoiceVolume(AudioVoice voice, float volume) override;
    void ChangeVoicePitch(AudioVoice voice, float pitch) override;
    void OnLevelsChanged() override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    // A resampled copy: the chunk points into samples, which it does not own.
    struct Pitched {
        std::vector<uint8_t> samples;
        ChunkPtr chunk;
    };
    struct Channel {
        AudioVoice voice = 0;
        float volume = 1.0F;
    };

    Mix_Chunk* ClipChunk(std::string_view clip);
    Mix_Chunk* PitchedChunk(std::string_view clip, Mix_Chunk& source, float pitch);
    int ChannelOf(AudioVoice voice) const;
    void ApplyVolume(int channel);

    ClipLocator _locator;
    int _deviceChannels = 2;
    std::map<std::string, ChunkPtr, std::less<>> _clips;  // null: the clip failed to load
    std::map<std::pair<std::string, int>, Pitched> _pitched;
    std::vector<Channel> _channels;
};

}  // namespace engine
