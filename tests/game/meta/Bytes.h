/*
 * Builds byte arrays for the serialisation tests and prints them as text, so that a failed
 * comparison is readable.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/meta/MemoryStream.h"

namespace metatest {

using Bytes = std::vector<uint8_t>;

inline Bytes B(std::initializer_list<int> values) {
    Bytes out;
    for (const int v : values) {
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

inline Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The parentheses matter: with braces this would be a list of two bytes, not n copies of value.
inline Bytes Repeat(uint8_t value, size_t n) {
    return Bytes(n, value);
}

inline std::string Hex(const Bytes& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const uint8_t b : bytes) {
        if (!out.empty()) {
            out.push_back(' ');
        }
        // High half first: 0x2A gives 2 and then 10, printed as "2A".
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

}  // namespace metatest
