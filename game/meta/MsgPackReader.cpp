#include "game/meta/MsgPackReader.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <span>

#include "game/meta/Utf8.h"

namespace MsgPack {

namespace {

std::string ByteText(int b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

}  // namespace

bool MsgPackReader::Read() {
    const int b = stream_->ReadByte();
    if (b < 0) {
        return false;
    }
    if (b <= 0x7F) {
        Type = TypePrefixes::PositiveFixNum;
        ValueSigned = b;
        ValueUnsigned = static_cast<uint32_t>(b);
        return true;
    }
    if (b >= 0xE0) {
        Type = TypePrefixes::NegativeFixNum;
        ValueSigned = static_cast<int8_t>(b);
        return true;
    }
    if (b <= 0x8F) {
        Type = TypePrefixes::FixMap;
        Length = static_cast<uint32_t>(b & 0x0F);
        return true;
    }
    if (b <= 0x9F) {
        Type = TypePrefixes::FixArray;
        Length = static_cast<uint32_t>(b & 0x0F);
        return true;
    }
    if (b <= 0xBF) {
        Type = TypePrefixes::FixRaw;
        Length = static_cast<uint32_t>(b & 0x1F);
        return true;
    }
    switch (b) {
        case 0xC0:
            Type = TypePrefixes::Nil;
            return true;
        case 0xC2:
        case 0xC3:
            Type = static_cast<TypePrefixes>(b);
            ValueBoolean = b == 0xC3;
            return true;
        case 0xCA:
            ReadPayload(4);
            Type = TypePrefixes::Float;
            ValueFloat = std::bit_cast<float>(Be32());
            return true;
        case 0xCB:
            ReadPayload(8);
            Type = TypePrefixes::Double;
            ValueDouble = std::bit_cast<double>(Be64());
            return true;
        case 0xCC:
            ReadPayload(1);
            Type = TypePrefixes::UInt8;
            ValueUnsigned = scratch_[0];
            return true;
        case 0xCD:
            ReadPayload(2);
            Type = TypePrefixes::UInt16;
            ValueUnsigned = Be16();
            return true;
        case 0xCE:
            ReadPayload(4);
            Type = TypePrefixes::UInt32;
            ValueUnsigned = Be32();
            return true;
        case 0xCF:
            ReadPayload(8);
            Type = TypePrefixes::UInt64;
            ValueUnsigned64 = Be64();
            return true;
        case 0xD0:
            ReadPayload(1);
            Type = TypePrefixes::Int8;
            ValueSigned = static_cast<int8_t>(scratch_[0]);
            return true;
        case 0xD1:
            ReadPayload(2);
            Type = TypePrefixes::Int16;
            ValueSigned = static_cast<int16_t>(Be16());
            return true;
        case 0xD2:
            ReadPayload(4);
            Type = TypePrefixes::Int32;
            ValueSigned = static_cast<int32_t>(Be32());
            return true;
        case 0xD3:
            ReadPayload(8);
            Type = TypePrefixes::Int64;
            ValueSigned64 = static_cast<int64_t>(Be64());
            return true;
        case 0xDA:
        case 0xDC:
        case 0xDE:
            ReadPayload(2);
            Type = static_cast<TypePrefixes>(b);
            Length = Be16();
            return true;
        case 0xDB:
        case 0xDD:
        case 0xDF:
            ReadPayload(4);
            Type = static_cast<TypePrefixes>(b);
            Length = Be32();
            return true;
        default:
            throw FormatError("Unsupported MessagePack type byte " + ByteText(b));
    }
}

bool MsgPackReader::IsSigned() const {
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

bool MsgPackReader::IsUnsigned() const {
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

bool MsgPackReader::IsRaw() const {
    return Type == TypePrefixes::FixRaw || Type == TypePrefixes::Raw16 ||
           Type == TypePrefixes::Raw32;
}

bool MsgPackReader::IsArray() const {
    return Type == TypePrefixes::FixArray || Type == TypePrefixes::Array16 ||
           Type == TypePrefixes::Array32;
}

bool MsgPackReader::IsMap() const {
    return Type == TypePrefixes::FixMap || Type == TypePrefixes::Map16 ||
           Type == TypePrefixes::Map32;
}

size_t MsgPackReader::ReadValueRaw(uint8_t* buf, size_t offset, size_t count) {
    return stream_->ReadFully(std::span<uint8_t>(buf + offset, count));
}

bool MsgPackReader::ReadRawString(std::string& out) {
    const size_t n = Length;
    if (!CanHold(n)) {
        return false;
    }
    std::string text;
    if (stream_->CanSeek()) {
        // The length has been checked against what the stream holds, so it is safe to size.
        text.resize(n);
        if (stream_->ReadFully(std::span(reinterpret_cast<uint8_t*>(text.data()), n)) != n) {
            return false;
        }
    } else {
        // Without a length to check against, grow only with the bytes that really arrive.
        uint8_t chunk[64];
        size_t left = n;
        while (left > 0) {
            const size_t want = std::min(left, sizeof chunk);
            const size_t got = stream_->ReadFully(std::span(chunk, want));
            text.append(reinterpret_cast<const char*>(chunk), got);
            if (got < want) {
                return false;
            }
            left -= got;
        }
    }
    metagen::Utf8::Sanitize(text);
    out = std::move(text);
    return true;
}

bool MsgPackReader::SkipRaw() {
    const uint64_t n = Length;
    if (stream_->CanSeek()) {
        if (!CanHold(n)) {
            return false;
        }
        stream_->SetPosition(stream_->Position() + static_cast<size_t>(n));
        return true;
    }
    uint8_t chunk[64];
    uint64_t left = n;
    while (left > 0) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(left, sizeof chunk));
        if (stream_->ReadFully(std::span(chunk, want)) != want) {
            return false;
        }
        left -= want;
    }
    return true;
}

bool MsgPackReader::CanHold(uint64_t count) const {
    const int64_t left = stream_->Remaining();
    return left < 0 || count <= static_cast<uint64_t>(left);
}

void MsgPackReader::ReadPayload(size_t n) {
    if (stream_->ReadFully(std::span<uint8_t>(scratch_, n)) != n) {
        throw FormatError("Truncated MessagePack value");
    }
}

uint16_t MsgPackReader::Be16() const {
    return static_cast<uint16_t>((scratch_[0] << 8) | scratch_[1]);
}

uint32_t MsgPackReader::Be32() const {
    return (static_cast<uint32_t>(scratch_[0]) << 24) | (static_cast<uint32_t>(scratch_[1]) << 16) |
           (static_cast<uint32_t>(scratch_[2]) << 8) | scratch_[3];
}

uint64_t MsgPackReader::Be64() const {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v = (v << 8) | scratch_[i];
    }
    return v;
}

}  // namespace MsgPack
