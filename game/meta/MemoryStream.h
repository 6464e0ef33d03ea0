#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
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

    // Defined here so that the codec, which knows when it holds a MemoryStream, gets them
    // inlined: they are the hot path of every record pass.
    size_t Read(std::span<uint8_t> dst) override {
        if (position_ >= length_) {
            return 0;
        }
        const size_t n = std::min(dst.size(), length_ - position_);
        std::memcpy(dst.data(), buffer_.data() + position_, n);
        position_ += n;
        return n;
    }
    void Write(std::span<const uint8_t> src) override {
        const size_t n = src.size();
        if (n == 0) {
            return;
        }
        if (n > buffer_.size() || position_ > buffer_.size() - n) {
            Grow(n);
        }
        std::memcpy(buffer_.data() + position_, src.data(), n);
        position_ += n;
        length_ = std::max(length_, position_);
    }
    // Room for n bytes at the position, written in place and then kept with Commit(k), k <= n:
    // the codec builds values straight in the storage this way.
    uint8_t* Claim(size_t n) {
        if (n > buffer_.size() || position_ > buffer_.size() - n) {
            Grow(n);
        }
        return buffer_.data() + position_;
    }
    void Commit(size_t k) {
        position_ += k;
        length_ = std::max(length_, position_);
    }
    // The next n stored bytes, read in place, or nullptr (and nothing read) when fewer remain.
    const uint8_t* Consume(size_t n) {
        if (position_ > length_ || n > length_ - position_) {
            return nullptr;
        }
        const uint8_t* p = buffer_.data() + position_;
        position_ += n;
        return p;
    }
    // The stored bytes from the position on (empty at or past the end), read in place; Skip(n)
    // then moves past the n of them that were used.
    std::span<const uint8_t> Unread() const {
        if (position_ >= length_) {
            return {};
        }
        return {buffer_.data() + position_, length_ - position_};
    }
    void Skip(size_t n) { position_ += n; }
    // The next byte, or -1 at the end.
    int NextByte() { return position_ < length_ ? buffer_[position_++] : -1; }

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
    // Makes room for n more bytes at the position.
    void Grow(size_t n);

    std::vector<uint8_t> buffer_;
    size_t length_ = 0;
    size_t position_ = 0;
};

}  // namespace metagen
