// varnolt-synth: the WAV it writes is a valid PCM file whose length and peak are what the
// parameters say, the same parameters give the same bytes, a bad parameter file names what is
// wrong, and the build has made every sound the game plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/synth/Synth.h"

namespace {

// Reads four bytes lowest first, the byte order of a WAV file. The last byte is widened to
// unsigned before the shift, because a byte of 0x80 or more moved up by 24 would not fit the int
// it is promoted to. The caller makes sure that at + 3 lies inside b.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t U16At(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

std::string TagAt(const std::vector<uint8_t>& b, size_t at) {
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
}

// Stays at zero samples and zero peak when the file is too short to hold a header.
struct WavFacts {
    size_t samples = 0;
    int peak = 0;
};

// Checks the header field by field and reads the samples' count and peak.
WavFacts ReadWav(const std::vector<uint8_t>& wav) {
    WavFacts facts;
    EXPECT_GE(wav.size(), 44U);
    // EXPECT_GE records the failure but lets the function go on, so this return is what keeps the
    // field reads below inside the vector. An ASSERT would not compile here, as it returns without
    // a value.
    if (wav.size() < 44) {
        return facts;
    }
    EXPECT_EQ(TagAt(wav, 0), "RIFF");
    // The RIFF size leaves out the tag and the size field themselves, 8 bytes; the data size at 40
    // leaves out all 44 bytes of the header.
    EXPECT_EQ(U32At(wav, 4), wav.size() - 8);
    EXPECT_EQ(TagAt(wav, 8), "WAVE");
    EXPECT_EQ(TagAt(wav, 12), "fmt ");
    EXPECT_EQ(U32At(wav, 16), 16U);
    EXPECT_EQ(U16At(wav, 20), 1U) << "PCM";
    EXPECT_EQ(U16At(wav, 22), 1U) << "mono";
    EXPECT_EQ(U32At(wav, 24), static_cast<uint32_t>(synth::kSampleRate));
    // One channel of two bytes a sample, hence twice the sample rate.
    EXPECT_EQ(U32At(wav, 28), static_cast<uint32_t>(synth::kSampleRate) * 2) << "byte rate";
    EXPECT_EQ(U16At(wav, 32), 2U) << "block align";
    EXPECT_EQ(U16At(wav, 34), 16U) << "bits";
    EXPECT_EQ(TagAt(wav, 36), "data");
    EXPECT_EQ(U32At(wav, 40), wav.size() - 44);
    facts.samples = (wav.size() - 44) / 2;
    // The bound on i + 1 keeps an odd last byte from being read as half a sample.
    for (size_t i = 44; i + 1 < wav.size(); i += 2) {
        // The cast gives the sample its sign back; taking abs as an int leaves room for -32768,
        // whose magnitude does not fit 16 bits.
        const auto s = static_cast<int16_t>(U16At(wav, i));
        facts.peak = std::max(facts.peak, std::abs(static_cast<int>(s)));
    }
    return facts;
}

// Wraps one sound in a whole document, so the tests go through the same checks as a file. A sound
// that is refused throws and fails the test.
synth::SoundParams Parse(const std::string& sound) {
    return synth::ParseSounds(nlohmann::json::parse("{\"sounds\": [" + sound + "]}"), "t.json")
        .at(0);
}

// The expected values follow from the JSON: 0.5 s giving 22050 samples means 44100 a second, and
// the peak is the volume times 32767, rounded, so 0.25 gives 8191.75 and then 8192.
struct ShapeCase {
    const char* label;
    const char* json;
    size_t samples;
    int peak;
};

class SynthShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// The peak is compared exactly, so sweeps, steps and added noise must still end at the height the
// volume sets.
TEST_P(SynthShapeTest, TheWavHasAValidHeaderAndTheLengthAndPeakOfItsParameters) {
    const synth::SoundParams sound = Parse(GetParam().json);
    const WavFacts facts = ReadWav(synth::EncodeWav(synth::Render(sound)));
    EXPECT_EQ(facts.samples, GetParam().samples);
    EXPECT_EQ(facts.peak, GetParam().peak);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SynthShapeTest,
    ::testing::Values(
        ShapeCase{"Sine", R"({"name": "a", "duration": 0.5, "volume": 0.5})", 22050, 16384},
        ShapeCase{"SquareSweep",
                  R"({"name": "a", "waveform": "square", "frequency": 300, "sweepTo": 900,
                      "duration": 0.1, "volume": 1})",
                  4410, 32767},
        ShapeCase{"NoisyTriangleSteps",
                  R"({"name": "a", "waveform": "triangle", "steps": [1, 1.5, 2], "noise": 0.4,
                      "duration": 0.01, "volume": 0.25})",
                  441, 8192},
        ShapeCase{"PureNoise", R"({"name": "a", "waveform": "noise", "duration": 0.2})", 8820,
                  26214},
        ShapeCase{"Silent", R"({"name": "a", "volume": 0, "duration": 0.02})", 882, 0}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.label; });

TEST(SynthTest, TheSameParametersGiveTheSameBytesAndTheSeedChangesTheNoise) {
    // The noise has to be above zero, or a new seed would have nothing to change in the last
    // check.
    const char* json = R"({"name": "a", "waveform": "saw", "noise": 0.5, "duration": 0.05})";
    const auto first = synth::EncodeWav(synth::Render(Parse(json)));
    EXPECT_EQ(first, synth::EncodeWav(synth::Render(Parse(json))));
    synth::SoundParams reseeded = Parse(json);
    reseeded.seed = 99;
    EXPECT_NE(first, synth::EncodeWav(synth::Render(reseeded)));
}

TEST(SynthTest, ABadParameterFileNamesTheFileTheSoundAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message is a part of the expected text, so the rest of the wording may change freely. A
    // sound without a name is called by its place, counted from one: "#1".
    const Case cases[] = {
        {R"({"sound": []})", "t.json: field \"sounds\": expected {\"sounds\": [ ... ]}"},
        {R"({"sounds": [{"duration": 1}]})", "t.json: sound \"#1\": field \"name\": every sound"},
        {R"({"sounds": [{"name": "a", "duration": -1}]})",
         "t.json: sound \"a\": field \"duration\": must lie between"},
        {R"({"sounds": [{"name": "a", "volume": "loud"}]})",
         "t.json: sound \"a\": field \"volume\": expected a number, found \"loud\""},
        {R"({"sounds": [{"name": "a", "waveform": "organ"}]})",
         "t.json: sound \"a\": field \"waveform\": expected one of sine"},
        {R"({"sounds": [{"name": "a", "pitch": 2}]})",
         "t.json: sound \"a\": field \"pitch\": unknown"},
        {R"({"sounds": [{"name": "a", "envelope": {"hold": 1}}]})",
         "field \"envelope.hold\": unknown envelope field"},
        {R"({"sounds": [{"name": "a", "steps": [1, 0]}]})", "field \"steps\": every step"},
        {R"({"sounds": [{"name": "a"}, {"name": "a"}]})",
         "sound \"a\": field \"name\": two sounds"},
        {R"({"sounds": [{"name": "../a"}]})", "a plain file name"},
    };
    for (const Case& c : cases) {
        try {
            synth::ParseSounds(nlohmann::json::parse(c.json), "t.json");
            // Reached when ParseSounds accepts the bad file. The failure does not end the test, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const synth::SynthError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << "\n  expected: " << c.message;
        }
    }
    try {
        synth::LoadSounds("/nonexistent/sounds.json");
        ADD_FAILURE() << "read a missing file";
    } catch (const synth::SynthError& e) {
        EXPECT_STREQ(e.what(), "/nonexistent/sounds.json: cannot be read");
    }
}

TEST(SynthTest, TheBuildMadeEverySoundTheGamePlaysFromTheShippedParameters) {
    const auto sounds =
        synth::LoadSounds(std::filesystem::path(VARNOLT_SOURCE_DIR) / "tools/synth/sounds.json");
    for (const char* name : {"coins_collect", "window_open", "window_close"}) {
        const auto it =
            std::find_if(sounds.begin(), sounds.end(),
                         [name](const synth::SoundParams& s) { return s.name == name; });
        // An ASSERT, since the iterator is dereferenced below and must not be the end.
        ASSERT_NE(it, sounds.end()) << name;
        const auto file = std::filesystem::path(VARNOLT_BINARY_DIR) / "resources/Sounds" /
                          (std::string(name) + ".wav");
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        const std::vector<uint8_t> built((std::istreambuf_iterator<char>(in)), {});
        // Comparing whole files works because equal parameters give equal bytes; a file left over
        // from older parameters fails here.
        EXPECT_EQ(built, synth::EncodeWav(synth::Render(*it))) << name;
        // Two silent files would also be equal, so the peak shows that there is something to hear.
        EXPECT_GT(ReadWav(built).peak, 0) << name;
    }
}

}  // namespace
