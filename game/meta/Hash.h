#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "game/meta/Stream.h"

namespace game {

namespace detail {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

inline constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace detail

// The standard CRC-32 (the one zlib computes: reflected polynomial 0xEDB88320, initial value
// and final complement all ones) and its 28- and 20-bit masks. String ids hash their ASCII
// bytes; every character outside ASCII counts as one "?" per UTF-16 unit it would take.
class Hash {
public:
    static uint32_t CRC32(std::string_view id);
    static uint32_t CRC28(std::string_view id) { return CRC32(id) & kMask28; }
    static uint32_t CRC20(std::string_view id) { return CRC32(id) & kMask20; }

    static uint32_t CRC32(std::span<const uint8_t> bytes);
    static uint32_t CRC28(std::span<const uint8_t> bytes) { return CRC32(bytes) & kMask28; }
    static uint32_t CRC20(std::span<const uint8_t> bytes) { return CRC32(bytes) & kMask20; }

    // From the stream's position to its end; the stream is left at its end.
    static uint32_t CRC32(metagen::Stream& s);
    // Throws metagen::StreamError when the file cannot be read.
    static uint32_t CRC32File(const std::string& path);
    // True when the file's CRC-32 is crc. On a difference, log_error receives
    // "File CRC32 error: <path> <actual> VS <expected>"; a file that cannot be read is false.
    static bool CheckFileCRC32(const std::string& path, uint32_t crc,
                               const std::function<void(const std::string&)>& log_error = {});

    // Compile-time CRC-32 of an ASCII name: record class ids are derived from class names.
    static constexpr uint32_t CRC32Const(std::string_view ascii) {
        uint32_t crc = 0xFFFFFFFFu;
        for (const char c : ascii) {
            crc = detail::kCrcTable[(crc ^ static_cast<uint8_t>(c)) & 0xFFu] ^ (crc >> 8);
        }
        return ~crc;
    }
    static constexpr uint32_t CRC28Const(std::string_view ascii) {
        return CRC32Const(ascii) & kMask28;
    }

    static constexpr uint32_t kMask28 = 0x0FFFFFFFu;
    static constexpr uint32_t kMask20 = 0x000FFFFFu;
};

}  // namespace game
