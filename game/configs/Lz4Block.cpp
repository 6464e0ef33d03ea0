/*
 * Decodes raw LZ4 blocks whose real size may differ from the announced one, retrying with a larger
 * destination up to a bound.
 */
#include "game/configs/Lz4Block.h"

#include <lz4.h>

#include <algorithm>
#include <climits>

namespace game {

namespace {

constexpr size_t kMaxLz4Expansion = 255;
constexpr size_t kFirstGrowth = 256;

}  // namespace

size_t MaxLz4DecodedSize(size_t compressed_size, size_t limit) {
    // Dividing the limit avoids overflow in the product. With limit 1000 the quotient is 3: 3
    // bytes give 765, while 4 would give 1020 and so return 1000.
    if (compressed_size > limit / kMaxLz4Expansion) {
        return limit;
    }
    return compressed_size * kMaxLz4Expansion;
}

std::optional<size_t> DecodeLz4Block(std::span<const uint8_t> block, size_t size_hint,
                                     size_t max_size, std::vector<uint8_t>& dst) {
    if (block.size() > static_cast<size_t>(INT_MAX)) {
        return std::nullopt;
    }
    max_size = std::min(max_size, static_cast<size_t>(INT_MAX));
    size_t capacity = std::min(size_hint, max_size);
    for (;;) {
        if (dst.size() < capacity) {
            dst.resize(capacity);
        }
        // Passes capacity rather than dst.size(), since a reused buffer may be larger than
        // max_size allows.
        const int n = LZ4_decompress_safe(
            reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(dst.data()),
            static_cast<int>(block.size()), static_cast<int>(capacity));
        if (n >= 0) {
            return static_cast<size_t>(n);
        }
        // A short destination and a malformed block look the same to the decoder: grow until
        // the bound, then call it malformed.
        if (capacity >= max_size) {
            return std::nullopt;
        }
        // The floor lets a zero hint grow: with max_size 1000 the attempts use 0, 256, 512 and
        // 1000 bytes.
        capacity = std::min(max_size, std::max(capacity * 2, kFirstGrowth));
    }
}

}  // namespace game
