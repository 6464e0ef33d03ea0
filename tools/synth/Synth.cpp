/*
 * Turns JSON descriptions of sounds into 16-bit mono WAV files. Parsing checks a whole file of
 * sounds before returning, so a mistake in the last one stops the run before anything is rendered.
 * Render computes a sound sample by sample as oscillator, noise and envelope, then scales it to
 * its volume; EncodeWav puts the header in front, and WriteAll saves the results one by one. Noise
 * comes from a generator kept local to each Render call, so a sound does not depend on the ones
 * rendered before it.
 */
#include "tools/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>

namespace synth {

namespace {

// Carries the place of an error through the readers, so each message names source, sound and
// field, as in: sounds.json: sound "click": field "volume": followed by the problem. Empty parts
// are left out. It keeps a reference to the source name, which must outlive it.
class Where {
public:
    Where(const std::string& source, std::string sound)
        : _source(source), _sound(std::move(sound)) {}
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        std::string text = _source;
        if (!_sound.empty()) {
            text += ": sound \"" + _sound + "\"";
        }
        if (!field.empty()) {
            text += ": field \"" + field + "\"";
        }
        throw SynthError(text + ": " + problem);
    }

private:
    const std::string& _source;
    std::string _sound;
};

// Returns the fallback unchecked when the field is absent; only a value from the file has to lie
// within min and max, both included.
float ReadFloat(const nlohmann::json& j, const char* field, float fallback, float min, float max,
                const Where& where) {
    if (!j.contains(field)) {
        return fallback;
    }
    const nlohmann::json& v = j.at(field);
    if (!v.is_number()) {
        where.Fail(field, "expected a number, found " + v.dump());
    }
    const auto value = v.get<float>();
    // Written as a negated "inside" test so that NaN, for which every comparison is false, is
    // refused too.
    if (!(value >= min && value <= max)) {
        where.Fail(field, "must lie between " + std::to_string(min) + " and " +
                              std::to_string(max) + ", not " + v.dump());
    }
    return value;
}

// A missing waveform means sine. A value that is not a string skips the search and gets the same
// message as an unknown name.
Waveform ReadWaveform(const nlohmann::json& j, const Where& where) {
    if (!j.contains("waveform")) {
        return Waveform::Sine;
    }
    static const std::pair<const char*, Waveform> kNames[] = {{"sine", Waveform::Sine},
                                                              {"square", Waveform::Square},
                                                              {"triangle", Waveform::Triangle},
                                                              {"saw", Waveform::Saw},
                                                              {"noise", Waveform::Noise}};
    const nlohmann::json& v = j.at("waveform");
    if (v.is_string()) {
        for (const auto& [name, wave] : kNames) {
            if (v.get<std::string>() == name) {
                return wave;
            }
        }
    }
    where.Fail("waveform", "expected one of sine, square, triangle, saw, noise, found " + v.dump());
}

// Fields may be left out one by one, and each then keeps its default from Envelope. Times are in
// seconds, like the duration; sustain is a level from 0 to 1.
Envelope ReadEnvelope(const nlohmann::json& j, const Where& where) {
    Envelope e;
    if (!j.contains("envelope")) {
        return e;
    }
    const nlohmann::json& env = j.at("envelope");
    if (!env.is_object()) {
        where.Fail("envelope", "expected {attack, decay, sustain, release}, found " + env.dump());
    }
    for (const auto& [key, value] : env.items()) {
        if (key != "attack" && key != "decay" && key != "sustain" && key != "release") {
            where.Fail("envelope." + key, "unknown envelope field");
        }
    }
    e.attack = ReadFloat(env, "attack", e.attack, 0.0F, 10.0F, where);
    e.decay = ReadFloat(env, "decay", e.decay, 0.0F, 10.0F, where);
    e.sustain = ReadFloat(env, "sustain", e.sustain, 0.0F, 1.0F, where);
    e.release = ReadFloat(env, "release", e.release, 0.0F, 10.0F, where);
    return e;
}

// Has to list every field ReadSound reads: a new one missing here would be rejected as unknown
// before it is read.
const std::set<std::string>& KnownFields() {
    static const std::set<std::string> kFields = {"name",     "waveform", "frequency", "sweepTo",
                                                  "steps",    "noise",    "duration",  "volume",
                                                  "envelope", "seed"};
    return kFields;
}

SoundParams ReadSound(const nlohmann::json& j, size_t index, const std::string& source) {
    // Until the name is known, errors give the position counted from 1, so the first sound is
    // "#1".
    const Where unnamed(source, "#" + std::to_string(index + 1));
    if (!j.is_object()) {
        unnamed.Fail("", "expected an object, found " + j.dump());
    }
    if (!j.contains("name") || !j.at("name").is_string() ||
        j.at("name").get<std::string>().empty()) {
        unnamed.Fail("name", "every sound needs a name (the WAV's file name)");
    }
    SoundParams s;
    s.name = j.at("name").get<std::string>();
    const Where where(source, s.name);
    // The name becomes part of the output path. Without slashes and dots it cannot point outside
    // the output folder or bring its own extension.
    if (s.name.find_first_of("/\\.") != std::string::npos) {
        where.Fail("name", "a name is a plain file name without folders or dots");
    }
    for (const auto& [key, value] : j.items()) {
        if (!KnownFields().contains(key)) {
            where.Fail(key, "unknown field");
        }
    }
    s.waveform = ReadWaveform(j, where);
    s.frequency = ReadFloat(j, "frequency", s.frequency, 20.0F, 20000.0F, where);
    // Tested here so that an absent field leaves the default alone; the 0 passed as fallback is
    // never used. A given value must be at least 20, which lets Render read 0 as "no sweep".
    if (j.contains("sweepTo")) {
        s.sweepTo = ReadFloat(j, "sweepTo", 0.0F, 20.0F, 20000.0F, where);
    }
    if (j.contains("steps")) {
        const nlohmann::json& steps = j.at("steps");
        if (!steps.is_array() || steps.empty()) {
            where.Fail("steps", "expected a list of frequency factors, found " + steps.dump());
        }
        for (const nlohmann::json& step : steps) {
            // Factors multiply the frequency, so 1 keeps the pitch, 2 is an octave up and 0.5 an
            // octave down. Zero is refused because the tone would stand still.
            if (!step.is_number() || !(step.get<float>() > 0.0F && step.get<float>() <= 8.0F)) {
                where.Fail("steps",
                           "every step is a factor above 0 and at most 8, not " + step.dump());
            }
            s.steps.push_back(step.get<float>());
        }
    }
    s.noise = ReadFloat(j, "noise", s.noise, 0.0F, 1.0F, where);
    s.duration = ReadFloat(j, "duration", s.duration, 0.001F, 30.0F, where);
    s.volume = ReadFloat(j, "volume", s.volume, 0.0F, 1.0F, where);
    s.envelope = ReadEnvelope(j, where);
    if (j.contains("seed")) {
        if (!j.at("seed").is_number_unsigned()) {
            where.Fail("seed",
                       "expected a whole number of at least 0, found " + j.at("seed").dump());
        }
        s.seed = j.at("seed").get<uint32_t>();
    }
    return s;
}

// xorshift32: the noise must be the same bytes on every machine and library version.
float NextNoise(uint32_t& state) {
    // The shifts and their order define the sequence, and changing them changes every sound with
    // noise. A state of 0 would stay 0 for good, so callers must start with another value.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dividing by 2 to the power of 31 maps the 32-bit state to 0 to 2, and the subtraction moves
    // that to -1 to 1.
    return static_cast<float>(state) / 2147483648.0F - 1.0F;
}

// Phase counts whole cycles, and only its fraction matters: 3.25 gives the same value as 0.25.
float Wave(Waveform waveform, double phase) {
    const double p = phase - std::floor(phase);
    switch (waveform) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
        case Waveform::Square:
            return p < 0.5 ? 1.0F : -1.0F;
        case Waveform::Triangle:
            // Rises from -1 at 0 to 1 at 0.5 and falls back: 0.25 and 0.75 both give 0.
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Waveform::Saw:
            return static_cast<float>(2.0 * p - 1.0);
        // Has no phase to follow; Render uses the noise generator for this waveform instead.
        case Waveform::Noise:
            return 0.0F;
    }
    return 0.0F;
}

// Level at t seconds: up to 1 during attack, down to sustain during decay, then held. With attack
// 0.1, decay 0.2 and sustain 0.5, t = 0.2 gives 0.75. An attack or decay of 0 never enters its
// branch, so there is no division by zero.
float EnvelopeAt(const Envelope& e, double t, double duration) {
    const double releaseStart = std::max(0.0, duration - e.release);
    double level = 1.0;
    if (t < e.attack) {
        level = t / e.attack;
    } else if (t < e.attack + e.decay) {
        level = 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
    } else {
        level = e.sustain;
    }
    // The release is counted back from the end and multiplies the level reached, so it may overlap
    // attack or decay without a jump. If it is longer than the sound, it starts partway down: 0.2
    // seconds with a release of 0.5 begins at a factor of 0.4.
    if (t >= releaseStart && e.release > 0.0F) {
        level *= std::max(0.0, (duration - t) / e.release);
    }
    return static_cast<float>(level);
}

// WAV numbers are little-endian. Shifting gives that order on any machine: 0x12345678 is written
// as 78 56 34 12.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

std::vector<SoundParams> ParseSounds(const nlohmann::json& file, const std::string& source) {
    const Where where(source, "");
    if (!file.is_object() || !file.contains("sounds") || !file.at("sounds").is_array()) {
        where.Fail("sounds", "expected {\"sounds\": [ ... ]}");
    }
    std::vector<SoundParams> sounds;
    std::set<std::string> names;
    for (size_t i = 0; i < file.at("sounds").size(); ++i) {
        SoundParams s = ReadSound(file.at("sounds")[i], i, source);
        // Names must differ because each becomes a file, and a second one would replace the first.
        // The set compares exactly, so "Hit" and "hit" count as two names.
        if (!names.insert(s.name).second) {
            Where(source, s.name).Fail("name", "two sounds have this name");
        }
        sounds.push_back(std::move(s));
    }
    return sounds;
}

std::vector<SoundParams> LoadSounds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw SynthError(file.string() + ": cannot be read");
    }
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw SynthError(file.string() + ": not valid JSON: " + e.what());
    }
    return ParseSounds(j, file.string());
}

// Runs in two passes: the first builds the wave in floats and the second scales it, since the peak
// is known only at the end.
std::vector<int16_t> Render(const SoundParams& sound) {
    const auto count = static_cast<size_t>(std::lround(sound.duration * kSampleRate));
    std::vector<float> wave(count);
    // The generator cannot start from 0, so seed 0 gives the same noise as seed 1.
    uint32_t noiseState = sound.seed != 0 ? sound.seed : 1;
    const std::vector<float> steps = sound.steps.empty() ? std::vector<float>{1.0F} : sound.steps;
    const double end = sound.sweepTo > 0.0F ? sound.sweepTo : sound.frequency;
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Goes from 0 at the first sample to exactly 1 at the last; a single sample has no span to
        // divide by and stays at 0.
        const double along =
            count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0;
        // An exponential slide sounds even to the ear, a linear one does not.
        const double base = sound.frequency * std::pow(end / sound.frequency, along);
        // Splits the sound into equal parts, one per step. With three steps, 0.5 falls in the
        // second; the last sample would give index 3 and is held at 2.
        const size_t step = std::min(steps.size() - 1, static_cast<size_t>(along * steps.size()));
        // Phase is added up from the current frequency instead of computed from t, so a sweep or a
        // new step bends the wave without a break that would click.
        phase += base * steps[step] / kSampleRate;
        const float tone = Wave(sound.waveform, phase);
        // Drawn for every sample even when the mix ignores it, so a seed gives the same noise
        // sequence whatever the noise share.
        const float noise = NextNoise(noiseState);
        const float mix = sound.waveform == Waveform::Noise
                              ? noise
                              : tone * (1.0F - sound.noise) + noise * sound.noise;
        wave[i] = mix * EnvelopeAt(sound.envelope, t, sound.duration);
    }
    // Scaled so that the loudest sample is the sound's volume, whatever the mix.
    float peak = 0.0F;
    for (float v : wave) {
        peak = std::max(peak, std::abs(v));
    }
    // The target is at most 32767, which keeps every scaled sample within 16 bits. Volume 0.5
    // gives 16384; with a peak of 0.8 the scale is 20480. A silent wave has no peak to divide by
    // and stays 0.
    const double target = static_cast<double>(std::lround(sound.volume * 32767.0));
    const double scale = peak > 0.0F ? target / peak : 0.0;
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<int16_t>(std::lround(wave[i] * scale));
    }
    return samples;
}

// Writes the 44-byte header and then the samples. Two samples make 4 data bytes, a RIFF size of 40
// and a file of 48 bytes.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    const auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out the tag and this field itself, the first 8 of the 44 header bytes.
    PutU32(out, 36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second, followed by bytes per sample frame and bits per sample. All three follow
    // from 16-bit mono and must change together with the format.
    PutU32(out, static_cast<uint32_t>(sampleRate) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    tag("data");
    PutU32(out, dataBytes);
    for (int16_t s : samples) {
        PutU16(out, static_cast<uint16_t>(s));
    }
    return out;
}

// Returns the paths in the order of the sounds. The first failure throws, and files already
// renamed into place stay.
std::vector<std::filesystem::path> WriteAll(const std::vector<SoundParams>& sounds,
                                            const std::filesystem::path& outDir) {
    std::filesystem::create_directories(outDir);
    std::vector<std::filesystem::path> written;
    for (const SoundParams& sound : sounds) {
        const std::vector<uint8_t> wav = EncodeWav(Render(sound));
        const std::filesystem::path file = outDir / (sound.name + ".wav");
        const std::filesystem::path temp = outDir / (sound.name + ".wav.tmp");
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(wav.data()),
                      static_cast<std::streamsize>(wav.size()));
            if (!out) {
                throw SynthError(file.string() + ": cannot be written");
            }
        }
        std::filesystem::rename(temp, file);
        written.push_back(file);
    }
    return written;
}

}  // namespace synth
