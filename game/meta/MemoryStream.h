#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/meta/Stream.h"

namespace metagen {

// A growable in-memory stream. The stored bytes are reachable through GetBuffer() so that
// helpers can fill them in place (grow with SetLength, then write straight into the bytes).
// Any position is allowed, also past the end: writing there grows the stream, and the gap
// reads as zeros.
class MemoryStream final : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::span<const uint8_t> bytes);
    explicit MemoryStream(std::vector<uint8_t>&& bytes);

    bool CanSeek() const override { return true; }

    size_t Length() const override { return length_; }
    size_t Position() const override { return position_; }
    void SetPosition(size_t pos) override { position_ = pos; }
    // Grows with zero bytes or cuts; a position past the new end moves to the end.
    void SetLength(size_t length) override;

    size_t Read(std::span<uint8_t> dst) override;
    void Write(std::span<const uint8_t> src) override;

    size_t Capacity() const { return buffer_.size(); }
    void Reserve(size_t capacity);
    // The stored bytes, 0 to Length(); writable in place.
    std::span<uint8_t> GetBuffer() { return {buffer_.data(), length_}; }
    std::span<const uint8_t> GetBuffer() const { return {buffer_.data(), length_}; }
    std::vector<uint8_t> ToArray() const { return {buffer_.begin(), buffer_.begin() + length_}; }
    // Length and position back to 0; the storage is kept for reuse.
    void Clear();

private:
    void EnsureCapacity(size_t needed);

    std::vector<uint8_t> buffer_;
    size_t length_ = 0;
    size_t position_ = 0;
};

}  // namespace metagen
