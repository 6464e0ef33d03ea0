#pragma once

#include <cstdint>
#include <string>

#include "game/meta/MemoryStream.h"
#include "game/meta/MsgPackTypes.h"
#include "game/meta/Stream.h"

namespace MsgPack {

// Decodes one MessagePack value per Read() straight from the stream, with no read-ahead: the
// stream stays just after the last header or payload decoded, so the caller may move it. A
// string's bytes are left in the stream for ReadValueRaw / ReadRawString / SkipRaw.
class MsgPackReader {
public:
    explicit MsgPackReader(metagen::Stream& stream) { Reset(stream); }

    void Reset(metagen::Stream& stream);
    metagen::Stream& GetStream() const { return *stream_; }

    // Decodes the next value; false only when no byte is left where a value should start.
    // A type byte outside the accepted forms or a cut-short payload throws FormatError.
    bool Read() {
        const int b = NextByte();
        if (b < 0) {
            return false;
        }
        // The fix forms, which carry most values, decode here; the rest out of line.
        if (b <= 0x7F) {
            Type = TypePrefixes::PositiveFixNum;
            ValueSigned = b;
            ValueUnsigned = static_cast<uint32_t>(b);
            return true;
        }
        if (b >= 0x90 && b <= 0x9F) {
            Type = TypePrefixes::FixArray;
            Length = static_cast<uint32_t>(b & 0x0F);
            return true;
        }
        if (b >= 0xA0 && b <= 0xBF) {
            Type = TypePrefixes::FixRaw;
            Length = static_cast<uint32_t>(b & 0x1F);
            return true;
        }
        return ReadTagged(b);
    }

    bool IsSigned() const {
        switch (Type) {
            case TypePrefixes::PositiveFixNum:
            case TypePrefixes::NegativeFixNum:
            case TypePrefixes::Int8:
            case TypePrefixes::Int16:
            case TypePrefixes::Int32:
                return true;
            default:
                return false;
        }
    }
    bool IsUnsigned() const {
        switch (Type) {
            case TypePrefixes::PositiveFixNum:
            case TypePrefixes::UInt8:
            case TypePrefixes::UInt16:
            case TypePrefixes::UInt32:
                return true;
            default:
                return false;
        }
    }
    bool IsBoolean() const { return Type == TypePrefixes::False || Type == TypePrefixes::True; }
    bool IsRaw() const {
        return Type == TypePrefixes::FixRaw || Type == TypePrefixes::Raw16 ||
               Type == TypePrefixes::Raw32;
    }
    bool IsArray() const {
        return Type == TypePrefixes::FixArray || Type == TypePrefixes::Array16 ||
               Type == TypePrefixes::Array32;
    }
    bool IsMap() const {
        return Type == TypePrefixes::FixMap || Type == TypePrefixes::Map16 ||
               Type == TypePrefixes::Map32;
    }

    // Reads count string bytes into buf; returns how many the stream still had.
    size_t ReadValueRaw(uint8_t* buf, size_t offset, size_t count);
    // Reads the Length string bytes into out as UTF-8 (invalid sequences become U+FFFD).
    // False, with out untouched, when the stream holds fewer bytes than Length.
    bool ReadRawString(std::string& out);
    // Drops the Length string bytes; false when the stream holds fewer.
    bool SkipRaw();
    // Whether the stream can still hold count more bytes (always true when it cannot tell).
    bool CanHold(uint64_t count) const {
        if (memory_ != nullptr) {
            const size_t length = memory_->Length();
            const size_t pos = memory_->Position();
            return pos <= length && count <= length - pos;
        }
        const int64_t left = stream_->Remaining();
        return left < 0 || count <= static_cast<uint64_t>(left);
    }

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
    bool ReadTagged(int b);
    // The n payload bytes of the value being decoded, in place when the stream is in memory.
    const uint8_t* ReadPayload(size_t n);

    int NextByte() { return memory_ != nullptr ? memory_->NextByte() : stream_->ReadByte(); }
    size_t Take(uint8_t* dst, size_t n);

    metagen::Stream* stream_ = nullptr;
    // The same stream when it is a MemoryStream, so that reads skip the virtual call.
    metagen::MemoryStream* memory_ = nullptr;
    uint8_t scratch_[8] = {};
};

}  // namespace MsgPack
