/*
 * Manages the storage of the in-memory stream: construction, resizing and clearing. The size of
 * buffer_ is the capacity, while length_ marks how much of it is stored data.
 */
#include "game/meta/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace metagen {

MemoryStream::MemoryStream(std::span<const uint8_t> bytes)
    : buffer_(bytes.begin(), bytes.end()), length_(bytes.size()) {}

// length_ is taken from buffer_, which is declared and thus initialised first; bytes has already
// been moved from.
MemoryStream::MemoryStream(std::vector<uint8_t>&& bytes)
    : buffer_(std::move(bytes)), length_(buffer_.size()) {}

void MemoryStream::SetLength(size_t n) {
    if (n > length_) {
        EnsureCapacity(n);
    } else {
        // Keep the spare room zeroed so that a later growth reads as zero bytes.
        std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(n),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(length_), 0);
    }
    length_ = n;
    position_ = std::min(position_, length_);
}

void MemoryStream::Grow(size_t n) {
    if (position_ > SIZE_MAX / 2 - n) {
        throw std::length_error("MemoryStream: write beyond the largest size");
    }
    EnsureCapacity(position_ + n);
}

void MemoryStream::Reserve(size_t capacity) {
    EnsureCapacity(capacity);
}

void MemoryStream::Clear() {
    // Old contents are wiped so that a later write past the end does not expose them in the gap.
    std::fill(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length_), 0);
    length_ = 0;
    position_ = 0;
}

void MemoryStream::EnsureCapacity(size_t needed) {
    if (needed <= buffer_.size()) {
        return;
    }
    // Doubling keeps repeated small writes cheap: from 256 bytes, a need of 300 gives 512, but a
    // need of 2000 gives exactly 2000.
    size_t grown = std::max<size_t>(buffer_.size() * 2, 256);
    buffer_.resize(std::max(grown, needed), 0);
}

}  // namespace metagen
