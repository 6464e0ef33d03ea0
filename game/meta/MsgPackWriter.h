#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "game/meta/MemoryStream.h"
#include "game/meta/Stream.h"

namespace MsgPack {

// Writes single MessagePack values straight to a stream, each in the one byte form the game
// fixes: signed numbers always take the signed forms, strings never the 8-bit string form,
// floats always 32 bits.
class MsgPackWriter {
public:
    explicit MsgPackWriter(metagen::Stream& stream) { Reset(stream); }

    void Reset(metagen::Stream& stream);

    void WriteSigned(int32_t v) {
        uint8_t* p = Begin(5);
        size_t n = 1;
        if (v >= -32 && v <= 127) {
            p[0] = static_cast<uint8_t>(v);  // positive and negative fix forms
        } else if (v >= -128 && v < -32) {
            p[0] = 0xD0;
            p[1] = static_cast<uint8_t>(v);
            n = 2;
        } else if (v >= -32768 && v <= 32767) {
            // 128..255 take the signed 16-bit form too: a signed value never takes an unsigned
            // one.
            p[0] = 0xD1;
            Put16(p + 1, static_cast<uint16_t>(v));
            n = 3;
        } else {
            p[0] = 0xD2;
            Put32(p + 1, static_cast<uint32_t>(v));
            n = 5;
        }
        End(n);
    }

    void WriteUnsigned(uint32_t v) {
        uint8_t* p = Begin(5);
        size_t n = 1;
        if (v <= 127) {
            p[0] = static_cast<uint8_t>(v);
        } else if (v <= 0xFF) {
            p[0] = 0xCC;
            p[1] = static_cast<uint8_t>(v);
            n = 2;
        } else if (v <= 0xFFFF) {
            p[0] = 0xCD;
            Put16(p + 1, static_cast<uint16_t>(v));
            n = 3;
        } else {
            p[0] = 0xCE;
            Put32(p + 1, v);
            n = 5;
        }
        End(n);
    }

    void WriteBool(bool v) {
        uint8_t* p = Begin(1);
        p[0] = v ? 0xC3 : 0xC2;
        End(1);
    }

    void WriteFloat(float v) {
        uint8_t* p = Begin(5);
        p[0] = 0xCA;
        Put32(p + 1, std::bit_cast<uint32_t>(v));
        End(5);
    }

    // The UTF-8 bytes of v, which must not be longer than 4 GiB - 1.
    void WriteString(std::string_view v);

    void WriteArrayHeader(uint32_t count) {
        uint8_t* p = Begin(5);
        size_t n = 1;
        if (count <= 15) {
            p[0] = static_cast<uint8_t>(0x90 + count);
        } else if (count <= 0xFFFF) {
            p[0] = 0xDC;
            Put16(p + 1, static_cast<uint16_t>(count));
            n = 3;
        } else {
            p[0] = 0xDD;
            Put32(p + 1, count);
            n = 5;
        }
        End(n);
    }

private:
    // Where the next at most n bytes are built: in the memory stream's own storage when there
    // is one, else in the scratch array.
    uint8_t* Begin(size_t n) { return memory_ != nullptr ? memory_->Claim(n) : scratch_; }
    void End(size_t n) {
        if (memory_ != nullptr) {
            memory_->Commit(n);
        } else {
            WriteScratch(n);
        }
    }
    void WriteScratch(size_t n);
    // Big-endian stores, one machine store each.
    static void Put16(uint8_t* p, uint16_t v) {
        const uint16_t be = std::endian::native == std::endian::little ? __builtin_bswap16(v) : v;
        std::memcpy(p, &be, 2);
    }
    static void Put32(uint8_t* p, uint32_t v) {
        const uint32_t be = std::endian::native == std::endian::little ? __builtin_bswap32(v) : v;
        std::memcpy(p, &be, 4);
    }

    metagen::Stream* stream_ = nullptr;
    // The same stream when it is a MemoryStream, so that values are built in its storage.
    metagen::MemoryStream* memory_ = nullptr;
    uint8_t scratch_[9] = {};
};

}  // namespace MsgPack
