/*
 * Decodes the MessagePack forms that the inline Read() leaves over, and takes string bytes out of
 * the stream. ReadTagged chooses the form by its type byte, fetches big-endian payloads through
 * ReadPayload, and leaves the result in Type and the field that form uses, if any. After a string
 * header, Length tells how many bytes still wait; they must be read or skipped before the next
 * Read(), or text would be decoded as values. A memory stream is served from its own storage,
 * other streams through virtual calls.
 */
#include "game/meta/MsgPackReader.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <span>

#include "game/meta/Utf8.h"

namespace MsgPack {

namespace {

// The payload may start at any address inside a memory stream, so memcpy is used instead of a cast
// pointer that would need alignment.
uint64_t Be64(const uint8_t* p) {
    uint64_t v = 0;
    std::memcpy(&v, p, 8);
    return std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
}

std::string ByteText(int b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

}  // namespace

// Only a pointer is kept, so the stream must outlive its use here. Type and the value fields keep
// their old contents until the next value is decoded.
void MsgPackReader::Reset(metagen::Stream& stream) {
    stream_ = &stream;
    memory_ = dynamic_cast<metagen::MemoryStream*>(&stream);
}

size_t MsgPackReader::Take(uint8_t* dst, size_t n) {
    if (memory_ != nullptr) {
        return memory_->Read(std::span<uint8_t>(dst, n));
    }
    return stream_->ReadFully(std::span<uint8_t>(dst, n));
}

bool MsgPackReader::ReadTagged(int b) {
    if (b >= 0xE0) {
        Type = TypePrefixes::NegativeFixNum;
        ValueSigned = static_cast<int8_t>(b);
        return true;
    }
    // Read() has already taken 0x00 to 0x7F, so only 0x80 to 0x8F get here: 0x83 is a map with
    // Length 3.
    if (b <= 0x8F) {
        Type = TypePrefixes::FixMap;
        Length = static_cast<uint32_t>(b & 0x0F);
        return true;
    }
    switch (b) {
        case 0xC0:
            Type = TypePrefixes::Nil;
            return true;
        case 0xC2:
        case 0xC3:
            // The enumerators equal the type bytes, so the cast names the form directly.
            Type = static_cast<TypePrefixes>(b);
            ValueBoolean = b == 0xC3;
            return true;
        case 0xCA:
            Type = TypePrefixes::Float;
            ValueFloat = std::bit_cast<float>(Be32(ReadPayload(4)));
            return true;
        case 0xCB:
            Type = TypePrefixes::Double;
            ValueDouble = std::bit_cast<double>(Be64(ReadPayload(8)));
            return true;
        case 0xCC:
            Type = TypePrefixes::UInt8;
            ValueUnsigned = *ReadPayload(1);
            return true;
        case 0xCD:
            Type = TypePrefixes::UInt16;
            ValueUnsigned = Be16(ReadPayload(2));
            return true;
        case 0xCE:
            Type = TypePrefixes::UInt32;
            ValueUnsigned = Be32(ReadPayload(4));
            return true;
        case 0xCF:
            Type = TypePrefixes::UInt64;
            ValueUnsigned64 = Be64(ReadPayload(8));
            return true;
        case 0xD0:
            Type = TypePrefixes::Int8;
            ValueSigned = static_cast<int8_t>(*ReadPayload(1));
            return true;
        case 0xD1:
            Type = TypePrefixes::Int16;
            ValueSigned = static_cast<int16_t>(Be16(ReadPayload(2)));
            return true;
        case 0xD2:
            Type = TypePrefixes::Int32;
            ValueSigned = static_cast<int32_t>(Be32(ReadPayload(4)));
            return true;
        case 0xD3:
            Type = TypePrefixes::Int64;
            ValueSigned64 = static_cast<int64_t>(Be64(ReadPayload(8)));
            return true;
        case 0xDA:
        case 0xDC:
        case 0xDE:
            Length = Be16(ReadPayload(2));
            Type = static_cast<TypePrefixes>(b);
            return true;
        case 0xDB:
        case 0xDD:
        case 0xDF:
            Length = Be32(ReadPayload(4));
            Type = static_cast<TypePrefixes>(b);
            return true;
        default:
            // Bytes such as 0xC1 or 0xD9, the 8-bit string form, end here.
            throw FormatError("Unsupported MessagePack type byte " + ByteText(b));
    }
}

// Neither buf nor Length is checked: the caller must provide room for count bytes after offset,
// and keep count within the string so as not to eat into the next value.
size_t MsgPackReader::ReadValueRaw(uint8_t* buf, size_t offset, size_t count) {
    return Take(buf + offset, count);
}

bool MsgPackReader::ReadRawString(std::string& out) {
    const size_t n = Length;
    if (!CanHold(n)) {
        return false;
    }
    if (memory_ != nullptr) {
        // In place, into the destination's own storage: no temporary, and a string read again
        // into the same field reuses its room. The length was checked above.
        const uint8_t* bytes = memory_->Consume(n);
        out.assign(reinterpret_cast<const char*>(bytes), n);
        metagen::Utf8::Sanitize(out);
        return true;
    }
    std::string text;
    if (stream_->CanSeek()) {
        // The length has been checked against what the stream holds, so it is safe to size.
        text.resize(n);
        if (Take(reinterpret_cast<uint8_t*>(text.data()), n) != n) {
            return false;
        }
    } else {
        // Without a length to check against, grow only with the bytes that really arrive.
        uint8_t chunk[64];
        // A five-byte header can announce almost 4 GiB, so memory follows the data instead of
        // Length. A Length of 150 is read as 64, 64 and 22 bytes, and a short chunk ends the read
        // with out unchanged.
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
        // Checked before moving, so a failed skip leaves the position alone. The chunked path
        // below has no such check and has used up whatever bytes arrived.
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

// At most 8 bytes may be asked for, the size of scratch_. The next payload can overwrite that
// array, so callers convert the bytes at once.
const uint8_t* MsgPackReader::ReadPayload(size_t n) {
    if (memory_ != nullptr) {
        if (const uint8_t* p = memory_->Consume(n)) {
            return p;
        }
    } else if (stream_->ReadFully(std::span<uint8_t>(scratch_, n)) == n) {
        return scratch_;
    }
    throw FormatError("Truncated MessagePack value");
}

}  // namespace MsgPack
