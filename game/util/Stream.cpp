/*
 * Moves bytes between callers and one growable buffer through a single position that reads and
 * writes both advance. A read stops at the buffer's end and returns 0 there; a write overwrites
 * what lies ahead and extends the buffer as needed.
 */
#include "game/util/Stream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace game {

size_t MemoryStream::Read(std::span<uint8_t> buffer) {
    if (_position >= _bytes.size()) {
        return 0;
    }
    const size_t n = std::min(buffer.size(), _bytes.size() - _position);
    std::memcpy(buffer.data(), _bytes.data() + _position, n);
    _position += n;
    return n;
}

void MemoryStream::Write(std::span<const uint8_t> data) {
    if (data.empty()) {
        return;
    }
    // Compared by subtraction, because _position + data.size() could wrap round and slip past the
    // check.
    if (_position > _bytes.max_size() - data.size()) {
        throw std::length_error("MemoryStream: write beyond the largest size");
    }
    const size_t end = _position + data.size();
    if (end > _bytes.size()) {
        _bytes.resize(end);
    }
    std::memcpy(_bytes.data() + _position, data.data(), data.size());
    _position = end;
}

void MemoryStream::SetLength(size_t length) {
    _bytes.resize(length);
    _position = std::min(_position, length);
}

}  // namespace game
