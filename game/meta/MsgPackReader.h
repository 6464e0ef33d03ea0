#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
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

    // The integer forms of at most 32 bits, decoded in place when the stream is in memory and
    // holds the whole value: Type is set as Read() sets it, and bits receives the value's 32
    // bits (the int and the uint reading of a value share them: -1 is the largest uint, above
    // 2^31 - 1 wraps). Any other value or stream is left unread and false returned, so that
    // Read() decodes it, reports the end or rejects the byte.
    [[gnu::always_inline]] bool ReadInt32Bits(uint32_t& bits) {
        if (memory_ == nullptr) {
            return false;
        }
        const std::span<const uint8_t> in = memory_->Unread();
        TypePrefixes type = TypePrefixes::Nil;
        const size_t used = DecodeInt32(in.data(), in.size(), bits, type);
        if (used == 0) {
            return false;
        }
        Type = type;
        memory_->Skip(used);
        return true;
    }
    // The same for a run of up to max values into out: returns how many were decoded, stopping
    // before the first value ReadInt32Bits would not take (0 when the stream is not in memory).
    size_t ReadInt32Run(uint32_t* out, size_t max) {
        if (memory_ == nullptr || max == 0) {
            return 0;
        }
        const std::span<const uint8_t> in = memory_->Unread();
        const uint8_t* p = in.data();
        size_t avail = in.size();
        TypePrefixes type = TypePrefixes::Nil;
        size_t count = 0;
        while (count < max) {
            const size_t used = DecodeInt32(p, avail, out[count], type);
            if (used == 0) {
                break;
            }
            p += used;
            avail -= used;
            ++count;
        }
        if (count > 0) {
            Type = type;  // only the last value decoded is ever looked at again
            memory_->Skip(static_cast<size_t>(p - in.data()));
        }
        return count;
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

    static uint16_t Be16(const uint8_t* p) {
        uint16_t v = 0;
        std::memcpy(&v, p, 2);
        return std::endian::native == std::endian::little ? __builtin_bswap16(v) : v;
    }
    static uint32_t Be32(const uint8_t* p) {
        uint32_t v = 0;
        std::memcpy(&v, p, 4);
        return std::endian::native == std::endian::little ? __builtin_bswap32(v) : v;
    }

private:
    // One integer form of at most 32 bits from the avail bytes at in: its size, or 0 when the
    // bytes do not start with a whole one.
    [[gnu::always_inline]] static size_t DecodeInt32(const uint8_t* in, size_t avail,
                                                     uint32_t& bits, TypePrefixes& type) {
        if (avail == 0) {
            return 0;
        }
        const uint8_t b = in[0];
        if (b <= 0x7F) {
            type = TypePrefixes::PositiveFixNum;
            bits = b;
            return 1;
        }
        if (b >= 0xE0) {
            type = TypePrefixes::NegativeFixNum;
            bits = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(b)));
            return 1;
        }
        size_t used = 0;
        switch (b) {
            case 0xCC:
            case 0xD0:
                used = 2;
                break;
            case 0xCD:
            case 0xD1:
                used = 3;
                break;
            case 0xCE:
            case 0xD2:
                used = 5;
                break;
            default:
                return 0;
        }
        if (avail < used) {
            return 0;  // Read() reports the cut-short payload
        }
        const uint8_t* p = in + 1;
        switch (b) {
            case 0xCC:
                bits = p[0];
                break;
            case 0xD0:
                bits = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(p[0])));
                break;
            case 0xCD:
                bits = Be16(p);
                break;
            case 0xD1:
                bits = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(Be16(p))));
                break;
            default:
                bits = Be32(p);
                break;
        }
        type = static_cast<TypePrefixes>(b);
        return used;
    }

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
