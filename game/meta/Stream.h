#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace metagen {

enum class SeekOrigin { Begin, Current, End };

// A byte stream: the one source and sink type of the record codec. Positions and lengths are
// byte counts. Length, Position, SetPosition and SetLength are for seekable streams only; a
// stream that cannot do them throws std::logic_error so a misuse never goes unnoticed.
class Stream {
public:
    virtual ~Stream() = default;

    // Reads up to dst.size() bytes; returns how many arrived (0 only at the end of the data).
    virtual size_t Read(std::span<uint8_t> dst) = 0;
    // Writes all of src at the position, or throws.
    virtual void Write(std::span<const uint8_t> src) = 0;

    virtual bool CanSeek() const = 0;
    virtual size_t Length() const = 0;
    virtual size_t Position() const = 0;
    virtual void SetPosition(size_t pos) = 0;
    virtual void SetLength(size_t length) = 0;

    virtual bool CanRead() const { return true; }
    virtual bool CanWrite() const { return true; }
    virtual void Flush() {}

    int64_t Seek(int64_t offset, SeekOrigin origin);
    // The next byte, or -1 at the end of the data.
    int ReadByte();
    void WriteByte(uint8_t b);
    // Reads until dst is full or the data ends; returns the bytes read.
    size_t ReadFully(std::span<uint8_t> dst);
    // Bytes between the position and the end, or -1 when the stream cannot tell.
    int64_t Remaining() const;
};

class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace metagen
