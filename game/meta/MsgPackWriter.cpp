/*
 * Binds the writer to a stream and writes strings as a length header followed by the raw bytes;
 * numbers are encoded inline in the header.
 */
#include "game/meta/MsgPackWriter.h"

#include <span>
#include <stdexcept>

namespace MsgPack {

void MsgPackWriter::Reset(metagen::Stream& stream) {
    stream_ = &stream;
    memory_ = dynamic_cast<metagen::MemoryStream*>(&stream);
}

void MsgPackWriter::WriteString(std::string_view v) {
    const size_t n = v.size();
    // Five bytes cover the largest header, and End commits only those used: 40 bytes of text get
    // DA 00 28. The length error is thrown before anything is committed.
    uint8_t* p = Begin(5);
    if (n <= 31) {
        p[0] = static_cast<uint8_t>(0xA0 + n);
        End(1);
    } else if (n <= 0xFFFF) {
        p[0] = 0xDA;
        Put16(p + 1, static_cast<uint16_t>(n));
        End(3);
    } else if (n <= 0xFFFFFFFFu) {
        p[0] = 0xDB;
        Put32(p + 1, static_cast<uint32_t>(n));
        End(5);
    } else {
        throw std::length_error("String too long for MessagePack");
    }
    const std::span<const uint8_t> body(reinterpret_cast<const uint8_t*>(v.data()), n);
    if (memory_ != nullptr) {
        memory_->Write(body);
    } else {
        stream_->Write(body);
    }
}

void MsgPackWriter::WriteScratch(size_t n) {
    stream_->Write(std::span<const uint8_t>(scratch_, n));
}

}  // namespace MsgPack
