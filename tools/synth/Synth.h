#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

// A parameter file that cannot make a sound; the message names the file, the sound and the
// field.
class SynthError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release in seconds; sustain is the level held between decay and release.
struct Envelope {
    float attack = 0.005F;
    float decay = 0.05F;
    float sustain = 0.6F;
    float release = 0.05F;
};

// One sound, everything a WAV is made from. The tone starts at frequency and slides to
// sweepTo (a pitch sweep, in Hz) over the duration; steps, when given, split the duration into
// equal slices played at frequency times each step (a little arpeggio, as a coin's two notes).
// noise mixes white noise in (0 none, 1 only noise). The loudest sample is exactly volume.
struct SoundParams {
    std::string name;
    Waveform waveform = Waveform::Sine;
    float frequency = 440.0F;
    float sweepTo = 0.0F;  // 0: no sweep
    std::vector<float> steps;
    float noise = 0.0F;
    float duration = 0.2F;
    float volume = 0.8F;
    Envelope envelope;
    uint32_t seed = 1;  // of the noise, so a sound is the same on every build
};

inline constexpr int kSampleRate = 44100;

// The sounds of a parameter file: {"sounds": [{"name": ..., ...}, ...]}. source names the file
// in errors. Throws SynthError for anything missing, unknown or out of range.
std::vector<SoundParams> ParseSounds(const nlohmann::json& file, const std::string& source);
std::vector<SoundParams> LoadSounds(const std::filesystem::path& file);

// Mono 16-bit samples at kSampleRate: round(duration * rate) of them.
std::vector<int16_t> Render(const SoundParams& sound);
// A canonical 44-byte-header PCM WAV of mono 16-bit samples.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate = kSampleRate);

// Writes every sound as <outDir>/<name>.wav; returns the files written.
std::vector<std::filesystem::path> WriteAll(const std::vector<SoundParams>& sounds,
                                            const std::filesystem::path& outDir);

}  // namespace synth
