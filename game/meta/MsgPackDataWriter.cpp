#include "game/meta/MsgPackDataWriter.h"

#include <stdexcept>

namespace metagen {

MsgPackDataWriter::MsgPackDataWriter(Stream& stream) : io_(stream) {
    space_.reserve(16);
    space_.push_back(1);
}

void MsgPackDataWriter::reset(Stream& stream) {
    io_.Reset(stream);
    space_.clear();
    space_.push_back(1);
}

MetaIoError MsgPackDataWriter::WriteI32(int32_t v) {
    io_.WriteSigned(v);
    return decSpace();
}

MetaIoError MsgPackDataWriter::WriteU32(uint32_t v) {
    io_.WriteUnsigned(v);
    return decSpace();
}

MetaIoError MsgPackDataWriter::WriteFloat(float v) {
    io_.WriteFloat(v);
    return decSpace();
}

MetaIoError MsgPackDataWriter::WriteBool(bool v) {
    io_.WriteBool(v);
    return decSpace();
}

MetaIoError MsgPackDataWriter::WriteString(std::string_view v) {
    io_.WriteString(v);
    return decSpace();
}

MetaIoError MsgPackDataWriter::BeginContainer(int32_t len) {
    if (len < 0) {
        throw std::invalid_argument("Container length must not be negative");
    }
    const MetaIoError err = decSpace();
    if (err == MetaIoError::NONE) {
        space_.push_back(len);
        io_.WriteArrayHeader(static_cast<uint32_t>(len));
    }
    return err;
}

MetaIoError MsgPackDataWriter::EndContainer() {
    if (space_.size() < 2) {
        return MetaIoError::ARRAY_STACK_IS_EMPTY;
    }
    const int32_t left = space_.back();
    space_.pop_back();
    return left != 0 ? MetaIoError::HAS_LEFT_SPACE : MetaIoError::NONE;
}

MetaIoError MsgPackDataWriter::decSpace() {
    if (space_.empty()) {
        return MetaIoError::NO_SPACE_LEFT_IN_ARRAY;
    }
    const int32_t c = space_.back();
    space_.pop_back();
    if (c - 1 >= 0) {
        space_.push_back(c - 1);
        return MetaIoError::NONE;
    }
    return MetaIoError::NO_SPACE_LEFT_IN_ARRAY;
}

}  // namespace metagen
