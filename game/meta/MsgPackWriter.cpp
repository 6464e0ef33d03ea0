#include "game/meta/MsgPackWriter.h"

#include <bit>
#include <span>
#include <stdexcept>

namespace MsgPack {

void MsgPackWriter::WriteSigned(int32_t v) {
    if (v >= 0 && v <= 127) {
        scratch_[0] = static_cast<uint8_t>(v);
        WriteScratch(1);
    } else if (v >= -32 && v < 0) {
        scratch_[0] = static_cast<uint8_t>(0xE0 + (v + 32));
        WriteScratch(1);
    } else if (v >= -128 && v < -32) {
        scratch_[0] = 0xD0;
        scratch_[1] = static_cast<uint8_t>(static_cast<int8_t>(v));
        WriteScratch(2);
    } else if (v >= -32768 && v <= 32767) {
        // 128..255 take the signed 16-bit form too: a signed value never takes an unsigned one.
        scratch_[0] = 0xD1;
        PutBigEndian16(1, static_cast<uint16_t>(static_cast<int16_t>(v)));
        WriteScratch(3);
    } else {
        scratch_[0] = 0xD2;
        PutBigEndian32(1, static_cast<uint32_t>(v));
        WriteScratch(5);
    }
}

void MsgPackWriter::WriteUnsigned(uint32_t v) {
    if (v <= 127) {
        scratch_[0] = static_cast<uint8_t>(v);
        WriteScratch(1);
    } else if (v <= 0xFF) {
        scratch_[0] = 0xCC;
        scratch_[1] = static_cast<uint8_t>(v);
        WriteScratch(2);
    } else if (v <= 0xFFFF) {
        scratch_[0] = 0xCD;
        PutBigEndian16(1, static_cast<uint16_t>(v));
        WriteScratch(3);
    } else {
        scratch_[0] = 0xCE;
        PutBigEndian32(1, v);
        WriteScratch(5);
    }
}

void MsgPackWriter::WriteBool(bool v) {
    scratch_[0] = v ? 0xC3 : 0xC2;
    WriteScratch(1);
}

void MsgPackWriter::WriteFloat(float v) {
    scratch_[0] = 0xCA;
    PutBigEndian32(1, std::bit_cast<uint32_t>(v));
    WriteScratch(5);
}

void MsgPackWriter::WriteString(std::string_view v) {
    const size_t n = v.size();
    if (n <= 31) {
        scratch_[0] = static_cast<uint8_t>(0xA0 + n);
        WriteScratch(1);
    } else if (n <= 0xFFFF) {
        scratch_[0] = 0xDA;
        PutBigEndian16(1, static_cast<uint16_t>(n));
        WriteScratch(3);
    } else if (n <= 0xFFFFFFFFu) {
        scratch_[0] = 0xDB;
        PutBigEndian32(1, static_cast<uint32_t>(n));
        WriteScratch(5);
    } else {
        throw std::length_error("String too long for MessagePack");
    }
    stream_->Write(std::span(reinterpret_cast<const uint8_t*>(v.data()), n));
}

void MsgPackWriter::WriteArrayHeader(uint32_t count) {
    if (count <= 15) {
        scratch_[0] = static_cast<uint8_t>(0x90 + count);
        WriteScratch(1);
    } else if (count <= 0xFFFF) {
        scratch_[0] = 0xDC;
        PutBigEndian16(1, static_cast<uint16_t>(count));
        WriteScratch(3);
    } else {
        scratch_[0] = 0xDD;
        PutBigEndian32(1, count);
        WriteScratch(5);
    }
}

void MsgPackWriter::WriteScratch(size_t n) {
    stream_->Write(std::span<const uint8_t>(scratch_, n));
}

void MsgPackWriter::PutBigEndian16(size_t at, uint16_t v) {
    scratch_[at] = static_cast<uint8_t>(v >> 8);
    scratch_[at + 1] = static_cast<uint8_t>(v);
}

void MsgPackWriter::PutBigEndian32(size_t at, uint32_t v) {
    scratch_[at] = static_cast<uint8_t>(v >> 24);
    scratch_[at + 1] = static_cast<uint8_t>(v >> 16);
    scratch_[at + 2] = static_cast<uint8_t>(v >> 8);
    scratch_[at + 3] = static_cast<uint8_t>(v);
}

}  // namespace MsgPack
