#include "game/meta/MsgPackDataReader.h"

#include <stdexcept>

#include "game/meta/Meta.h"

namespace metagen {

MsgPackDataReader::MsgPackDataReader(Stream& stream) : stream_(&stream), io_(stream) {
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

MetaIoError MsgPackDataReader::ReadI32(int32_t& v) {
    MetaIoError err = MetaIoError::NONE;
    v = nextInt(err);
    return err;
}

MetaIoError MsgPackDataReader::ReadU32(uint32_t& v) {
    MetaIoError err = MetaIoError::NONE;
    v = nextUint(err);
    return err;
}

MetaIoError MsgPackDataReader::ReadBool(bool& v) {
    MetaIoError err = MetaIoError::NONE;
    v = nextBool(err);
    return err;
}

MetaIoError MsgPackDataReader::ReadFloat(float& v) {
    if (const MetaIoError err = NextValue(); err != MetaIoError::NONE) {
        return err;
    }
    if (io_.IsUnsigned()) {
        v = static_cast<float>(io_.ValueUnsigned);
    } else if (io_.IsSigned()) {
        v = static_cast<float>(io_.ValueSigned);
    } else if (io_.Type == MsgPack::TypePrefixes::Double) {
        v = static_cast<float>(io_.ValueDouble);
    } else if (io_.Type == MsgPack::TypePrefixes::Float) {
        v = io_.ValueFloat;
    } else {
        return Mismatch();
    }
    MoveNext();
    return MetaIoError::NONE;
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

MetaIoError MsgPackDataReader::BeginContainer() {
    if (const MetaIoError err = NextValue(); err != MetaIoError::NONE) {
        return err;
    }
    if (!io_.IsArray()) {
        return Mismatch();
    }
    // Every entry takes at least one byte: a longer claim is cut-short data.
    if (!io_.CanHold(io_.Length)) {
        return MetaIoError::FAIL_READ;
    }
    stack_.push_back({static_cast<int64_t>(io_.Length) - 1, 0});
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataReader::GetContainerSize(int32_t& v) {
    if (!io_.IsArray()) {
        return Mismatch();
    }
    if (io_.Length > static_cast<uint32_t>(INT32_MAX)) {
        return MetaIoError::FAIL_READ;
    }
    v = static_cast<int32_t>(io_.Length);
    return MetaIoError::NONE;
}

MetaIoError MsgPackDataReader::EndContainer() {
    if (stack_.empty()) {
        throw std::logic_error("EndContainer without an open container");
    }
    const bool complete = SkipTrailingFields();
    stack_.pop_back();
    MoveNext();
    return complete ? MetaIoError::NONE : MetaIoError::FAIL_READ;
}

MetaIoError MsgPackDataReader::NextValue() {
    if (!ContainerPositionValid()) {
        return MetaIoError::DATA_MISSING;
    }
    if (!io_.Read()) {
        return MetaIoError::FAIL_READ;
    }
    return MetaIoError::NONE;
}

int32_t MsgPackDataReader::nextInt(MetaIoError& err) {
    err = NextValue();
    if (err != MetaIoError::NONE) {
        return 0;
    }
    MoveNext();
    if (io_.IsSigned()) {
        return io_.ValueSigned;
    }
    if (io_.IsUnsigned()) {
        return static_cast<int32_t>(io_.ValueUnsigned);
    }
    err = Mismatch();
    return 0;
}

uint32_t MsgPackDataReader::nextUint(MetaIoError& err) {
    err = NextValue();
    if (err != MetaIoError::NONE) {
        return 0;
    }
    MoveNext();
    if (io_.IsUnsigned()) {
        return io_.ValueUnsigned;
    }
    if (io_.IsSigned()) {
        return static_cast<uint32_t>(io_.ValueSigned);
    }
    err = Mismatch();
    return 0;
}

bool MsgPackDataReader::nextBool(MetaIoError& err) {
    err = NextValue();
    if (err != MetaIoError::NONE) {
        return false;
    }
    MoveNext();
    if (io_.IsBoolean()) {
        return io_.ValueBoolean;
    }
    if (io_.IsUnsigned()) {
        return io_.ValueUnsigned != 0;
    }
    if (io_.IsSigned()) {
        return io_.ValueSigned != 0;
    }
    err = Mismatch();
    return false;
}

MetaIoError MsgPackDataReader::Mismatch() const {
    Meta::LogWarn("Got type: " + std::string(MsgPack::TypeName(io_.Type)));
    return MetaIoError::TYPE_DONT_MATCH;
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

int64_t MsgPackDataReader::ContainerEntriesLeft() const {
    if (stack_.empty()) {
        return 0;
    }
    const ContainerPosition& top = stack_.back();
    return top.max - top.curr;
}

void MsgPackDataReader::MoveNext() {
    if (!stack_.empty()) {
        ++stack_.back().curr;
    }
}

}  // namespace metagen
