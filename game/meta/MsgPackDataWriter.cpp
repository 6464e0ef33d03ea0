/*
 * Keeps a stack of remaining counts whose bottom entry of 1 admits a single top-level value per
 * stream.
 */
#include "game/meta/MsgPackDataWriter.h"

namespace metagen {

MsgPackDataWriter::MsgPackDataWriter(Stream& stream) : io_(stream) {
    msgpack_ = this;
    space_.reserve(16);
    space_.push_back(1);
}

void MsgPackDataWriter::reset(Stream& stream) {
    io_.Reset(stream);
    space_.clear();
    space_.push_back(1);
}

}  // namespace metagen
