#include "game/meta/MsgPackDataReader.h"

#include <stdexcept>

#include "game/meta/Meta.h"

namespace metagen {

MsgPackDataReader::MsgPackDataReader(Stream& stream) : stream_(&stream), io_(stream) {
    msgpack_ = this;
    stack_.reserve(16);
}

void MsgPackDataReader::reset(Stream& stream) {
    stream_ = &stream;
    io_.Reset(stream);
    stack_.clear();
}

void MsgPackDataReader::setPos(size_t pos) {
    stream_->SetPosition(pos);
    stack_.clear();
}

MetaIoError MsgPackDataReader::ReadString(std::string& v) {
    if (const MetaIoError err = NextValue(); err != MetaIoError::NONE) {
        return err;
    }
    if (!io_.IsRaw()) {
        return Mismatch();
    }
    if (!io_.ReadRawString(v)) {
        return MetaIoError::FAIL_READ;
    }
    MoveNext();
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataReader::Mismatch() const {
    Meta::LogWarn("Got type: " + std::string(MsgPack::TypeName(io_.Type)));
    return MetaIoError::TYPE_DONT_MATCH;
}

void MsgPackDataReader::ThrowNothingOpen() {
    throw std::logic_error("EndContainer without an open container");
}

bool MsgPackDataReader::SkipField() {
    // Values still to skip, nested ones included; each round consumes at least one byte, so
    // the walk ends with the data whatever the headers claim.
    uint64_t pending = 1;
    while (pending > 0) {
        if (!io_.Read()) {
            return false;
        }
        --pending;
        if (io_.IsArray()) {
            pending += io_.Length;
        } else if (io_.IsMap()) {
            pending += 2ull * io_.Length;
        } else if (io_.IsRaw() && !io_.SkipRaw()) {
            return false;
        }
        if (!io_.CanHold(pending)) {
            return false;
        }
    }
    return true;
}

bool MsgPackDataReader::SkipTrailingFields() {
    while (ContainerPositionValid()) {
        if (!SkipField()) {
            return false;
        }
        MoveNext();
    }
    return true;
}

}  // namespace metagen
