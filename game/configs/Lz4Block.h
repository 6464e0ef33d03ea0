#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <vector>

namespace game {

// Decodes one LZ4 block (the block format: no frame, no checksum) into dst, from its start.
// size_hint, the size the data announces, only sizes the first attempt: when the block decodes
// to more, the destination grows (doubling) up to max_size. dst only grows, so a reused buffer
// costs nothing after the first large entry. The decoded size, or none when the block is
// malformed or needs more than max_size bytes.
std::optional<size_t> DecodeLz4Block(std::span<const uint8_t> block, size_t size_hint,
                                     size_t max_size, std::vector<uint8_t>& dst);

// The most bytes a block of compressed_size bytes can decode to (LZ4 expands at most 255
// times), bounded by limit.
size_t MaxLz4DecodedSize(size_t compressed_size, size_t limit);

}  // namespace game
