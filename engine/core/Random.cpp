/*
 * Expands a 32-bit seed into four state words and steps them with xoshiro128**. A float or integer
 * draw consumes one step, except that an empty integer range consumes none.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint32_t seed) {
    uint64_t x = seed;
    for (size_t i = 0; i < 4; i += 2) {
        // Each 64-bit output fills two words. Successive outputs differ, so the state is never all
        // zero, which the generator could not leave.
        const uint64_t v = SplitMix(x);
        _state.s[i] = static_cast<uint32_t>(v);
        _state.s[i + 1] = static_cast<uint32_t>(v >> 32);
    }
}

uint32_t Random::NextU32() {
    auto& s = _state.s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

// 24 bits fit a float exactly, and dividing by 2^24 - 1 makes both 0 and 1 reachable.
float Random::Value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>(0xFFFFFF); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widened first, since a range from INT_MIN to INT_MAX overflows int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw unbiased enough for game use without a division.
    const uint64_t pick = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    // For Range(10, 14) the span is 4, so a draw of 0x80000000 picks 2 and returns 12.
    return static_cast<int>(minInclusive + static_cast<int64_t>(pick));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
