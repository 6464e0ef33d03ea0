#pragma once

#include <cstdint>
#include <string>

#include "game/meta/MsgPackTypes.h"
#include "game/meta/Stream.h"

namespace MsgPack {

// Decodes one MessagePack value per Read() straight from the stream, with no read-ahead: the
// stream stays just after the last header or payload decoded, so the caller may move it. A
// string's bytes are left in the stream for ReadValueRaw / ReadRawString / SkipRaw.
class MsgPackReader {
public:
    explicit MsgPackReader(metagen::Stream& stream) : stream_(&stream) {}

    void Reset(metagen::Stream& stream) { stream_ = &stream; }
    metagen::Stream& GetStream() const { return *stream_; }

    // Decodes the next value; false only when no byte is left where a value should start.
    // A type byte outside the accepted forms or a cut-short payload throws FormatError.
    bool Read();

    bool IsSigned() const;
    bool IsUnsigned() const;
    bool IsBoolean() const { return Type == TypePrefixes::False || Type == TypePrefixes::True; }
    bool IsRaw() const;
    bool IsArray() const;
    bool IsMap() const;

    // Reads count string bytes into buf; returns how many the stream still had.
    size_t ReadValueRaw(uint8_t* buf, size_t offset, size_t count);
    // Reads the Length string bytes into out as UTF-8 (invalid sequences become U+FFFD).
    // False, with out untouched, when the stream holds fewer bytes than Length.
    bool ReadRawString(std::string& out);
    // Drops the Length string bytes; false when the stream holds fewer.
    bool SkipRaw();
    // Whether the stream can still hold count more bytes (always true when it cannot tell).
    bool CanHold(uint64_t count) const;

    TypePrefixes Type = TypePrefixes::Nil;
    bool ValueBoolean = false;
    uint32_t Length = 0;
    uint32_t ValueUnsigned = 0;
    uint64_t ValueUnsigned64 = 0;
    int32_t ValueSigned = 0;
    int64_t ValueSigned64 = 0;
    float ValueFloat = 0;
    double ValueDouble = 0;

private:
    void ReadPayload(size_t n);
    uint16_t Be16() const;
    uint32_t Be32() const;
    uint64_t Be64() const;

    metagen::Stream* stream_;
    uint8_t scratch_[8] = {};
};

}  // namespace MsgPack
