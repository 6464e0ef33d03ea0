#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// The seedable random generator (xoshiro128**). Its whole state can be read and put back, so
// a caller can draw a reproducible sequence without disturbing everybody else's.
class Random {
public:
    struct State {
        std::array<uint32_t, 4> s{};
        friend bool operator==(const State&, const State&) = default;
    };

    explicit Random(uint32_t seed = 0x5EED5EEDU) { InitState(seed); }

    void InitState(uint32_t seed);
    State state() const { return _state; }
    void SetState(const State& state) { _state = state; }

    uint32_t NextU32();
    // [0, 1]
    float Value();
    // [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // [min, max]
    float Range(float min, float max);

private:
    State _state;
};

}  // namespace engine
