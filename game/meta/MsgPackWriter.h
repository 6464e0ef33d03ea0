#pragma once

#include <cstdint>
#include <string_view>

#include "game/meta/Stream.h"

namespace MsgPack {

// Writes single MessagePack values straight to a stream, each in the one byte form the game
// fixes: signed numbers always take the signed forms, strings never the 8-bit string form,
// floats always 32 bits.
class MsgPackWriter {
public:
    explicit MsgPackWriter(metagen::Stream& stream) : stream_(&stream) {}

    void Reset(metagen::Stream& stream) { stream_ = &stream; }

    void WriteSigned(int32_t v);
    void WriteUnsigned(uint32_t v);
    void WriteBool(bool v);
    void WriteFloat(float v);
    // The UTF-8 bytes of v, which must not be longer than 4 GiB - 1.
    void WriteString(std::string_view v);
    void WriteArrayHeader(uint32_t count);

private:
    void WriteScratch(size_t n);
    void PutBigEndian16(size_t at, uint16_t v);
    void PutBigEndian32(size_t at, uint32_t v);

    metagen::Stream* stream_;
    uint8_t scratch_[9] = {};
};

}  // namespace MsgPack
