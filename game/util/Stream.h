#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace game {

// A byte stream, the little that the stream helpers need: read, write, and for seekable
// streams length and position. Positions and lengths are in bytes.
class Stream {
public:
    virtual ~Stream() = default;

    // Reads up to buffer.size() bytes and returns how many arrived; 0 means the end.
    virtual size_t Read(std::span<uint8_t> buffer) = 0;
    // Writes all of data at the position, or raises.
    virtual void Write(std::span<const uint8_t> data) = 0;

    virtual bool CanSeek() const = 0;
    // Seekable streams only: anything else raises std::logic_error.
    virtual size_t Length() const = 0;
    virtual size_t Position() const = 0;
    virtual void SetPosition(size_t position) = 0;
    virtual void SetLength(size_t length) = 0;
};

// A seekable stream over a growable byte array it owns. Writing past the end grows it, and a
// gap between the end and the position reads as zeros.
class MemoryStream final : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)) {}

    size_t Read(std::span<uint8_t> buffer) override;
    void Write(std::span<const uint8_t> data) override;

    bool CanSeek() const override { return true; }
    size_t Length() const override { return _bytes.size(); }
    size_t Position() const override { return _position; }
    // Any position, also past the end.
    void SetPosition(size_t position) override { _position = position; }
    // Shrinking moves a position beyond the new end back to it; growing fills with zeros.
    void SetLength(size_t length) override;

    // The stored bytes, 0 to Length(); writable in place.
    std::span<uint8_t> GetBuffer() { return _bytes; }
    std::span<const uint8_t> GetBuffer() const { return _bytes; }
    std::vector<uint8_t> ToArray() const { return _bytes; }

private:
    std::vector<uint8_t> _bytes;
    size_t _position = 0;
};

}  // namespace game
