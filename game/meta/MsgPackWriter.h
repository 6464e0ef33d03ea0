#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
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

    // The byte form of each number, built at p (room for 5 bytes); returns its size. Shared by
    // the single writes and the runs below.
    [[gnu::always_inline]] static size_t EncodeSigned(uint8_t* p, int32_t v) {
        if (v >= -32 && v <= 127) {
            p[0] = static_cast<uint8_t>(v);  // positive and negative fix forms
            return 1;
        }
        if (v >= -128 && v < -32) {
            p[0] = 0xD0;
            p[1] = static_cast<uint8_t>(v);
            return 2;
        }
        if (v >= -32768 && v <= 32767) {
            // 128..255 take the signed 16-bit form too: a signed value never takes an unsigned
            // one.
            p[0] = 0xD1;
            Put16(p + 1, static_cast<uint16_t>(v));
            return 3;
        }
        p[0] = 0xD2;
        Put32(p + 1, static_cast<uint32_t>(v));
        return 5;
    }
    [[gnu::always_inline]] static size_t EncodeUnsigned(uint8_t* p, uint32_t v) {
        if (v <= 127) {
            p[0] = static_cast<uint8_t>(v);
            return 1;
        }
        if (v <= 0xFF) {
            p[0] = 0xCC;
            p[1] = static_cast<uint8_t>(v);
            return 2;
        }
        if (v <= 0xFFFF) {
            p[0] = 0xCD;
            Put16(p + 1, static_cast<uint16_t>(v));
            return 3;
        }
        p[0] = 0xCE;
        Put32(p + 1, v);
        return 5;
    }
    [[gnu::always_inline]] static size_t EncodeArrayHeader(uint8_t* p, uint32_t count) {
        if (count <= 15) {
            p[0] = static_cast<uint8_t>(0x90 + count);
            return 1;
        }
        if (count <= 0xFFFF) {
            p[0] = 0xDC;
            Put16(p + 1, static_cast<uint16_t>(count));
            return 3;
        }
        p[0] = 0xDD;
        Put32(p + 1, count);
        return 5;
    }

    [[gnu::always_inline]] void WriteSigned(int32_t v) { End(EncodeSigned(Begin(5), v)); }
    [[gnu::always_inline]] void WriteUnsigned(uint32_t v) { End(EncodeUnsigned(Begin(5), v)); }

    [[gnu::always_inline]] void WriteBool(bool v) {
        uint8_t* p = Begin(1);
        p[0] = v ? 0xC3 : 0xC2;
        End(1);
    }

    [[gnu::always_inline]] void WriteFloat(float v) {
        uint8_t* p = Begin(5);
        p[0] = 0xCA;
        Put32(p + 1, std::bit_cast<uint32_t>(v));
        End(5);
    }

    // A run of numbers, the same bytes as one WriteSigned / WriteUnsigned each; in a memory
    // stream the room for the whole run is made once.
    void WriteSignedRun(std::span<const int32_t> values) { WriteRun<&EncodeSigned>(values); }
    void WriteUnsignedRun(std::span<const uint32_t> values) { WriteRun<&EncodeUnsigned>(values); }

    // The UTF-8 bytes of v, which must not be longer than 4 GiB - 1.
    void WriteString(std::string_view v);

    [[gnu::always_inline]] void WriteArrayHeader(uint32_t count) {
        End(EncodeArrayHeader(Begin(5), count));
    }

private:
    // Where the next at most n bytes are built: in the memory stream's own storage when there
    // is one, else in the scratch array.
    [[gnu::always_inline]] uint8_t* Begin(size_t n) {
        return memory_ != nullptr ? memory_->Claim(n) : scratch_;
    }
    [[gnu::always_inline]] void End(size_t n) {
        if (memory_ != nullptr) {
            memory_->Commit(n);
        } else {
            WriteScratch(n);
        }
    }
    void WriteScratch(size_t n);
    template <auto Encode, class T>
    void WriteRun(std::span<const T> values) {
        if (values.empty()) {
            return;
        }
        if (memory_ == nullptr) {
            for (const T v : values) {
                End(Encode(scratch_, v));
            }
            return;
        }
        uint8_t* const start = memory_->Claim(values.size() * 5);
        uint8_t* p = start;
        for (const T v : values) {
            p += Encode(p, v);
        }
        memory_->Commit(static_cast<size_t>(p - start));
    }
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
