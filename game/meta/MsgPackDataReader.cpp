/*
 * Holds the less frequent paths of the MessagePack reader: strings, booleans, numbers the inline
 * decoder declined, and skipping. Each read goes through NextValue(), which checks left_ and
 * decodes, then MoveNext() counts the entry as used. Closing a container skips whatever entries
 * remain, so the enclosing container continues at its next value.
 */
#include "game/meta/MsgPackDataReader.h"

#include <stdexcept>

#include "game/meta/Meta.h"

namespace metagen {

MsgPackDataReader::MsgPackDataReader(Stream& stream) : stream_(&stream), io_(stream) {
    msgpack_ = this;
    enclosing_.reserve(16);
}

void MsgPackDataReader::reset(Stream& stream) {
    stream_ = &stream;
    // io_ has to follow stream_ to the new stream, or setPos() would move one stream while values
    // came from another.
    io_.Reset(stream);
    enclosing_.clear();
    left_ = kTopLevel;
}

void MsgPackDataReader::setPos(size_t pos) {
    stream_->SetPosition(pos);
    enclosing_.clear();
    left_ = kTopLevel;
}

MetaIoError MsgPackDataReader::ReadString(std::string& v) {
    if (const MetaIoError err = NextValue(); err != MetaIoError::NONE) {
        return err;
    }
    if (!io_.IsRaw()) {
        // Returns before MoveNext(), so a mismatched entry still counts as unread, unlike in the
        // number and boolean reads.
        return Mismatch();
    }
    if (!io_.ReadRawString(v)) {
        return MetaIoError::FAIL_READ;
    }
    MoveNext();
    return MetaIoError::NONE;
}

int32_t MsgPackDataReader::nextIntSlow(MetaIoError& err) {
    err = NextValue();
    if (err != MetaIoError::NONE) {
        return 0;
    }
    // The entry is used up before its type is known, so left_ drops even when the result is
    // TYPE_DONT_MATCH.
    MoveNext();
    if (io_.IsSigned()) {
        return io_.ValueSigned;
    }
    if (io_.IsUnsigned()) {
        return static_cast<int32_t>(io_.ValueUnsigned);  // above 2^31 - 1 wraps
    }
    err = Mismatch();
    return 0;
}

uint32_t MsgPackDataReader::nextUintSlow(MetaIoError& err) {
    err = NextValue();
    if (err != MetaIoError::NONE) {
        return 0;
    }
    MoveNext();
    if (io_.IsUnsigned()) {
        return io_.ValueUnsigned;
    }
    if (io_.IsSigned()) {
        return static_cast<uint32_t>(io_.ValueSigned);  // -1 is the largest uint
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

void MsgPackDataReader::ThrowNothingOpen() {
    throw std::logic_error("EndContainer without an open container");
}

bool MsgPackDataReader::SkipField() {
    // Values still to skip, nested ones included; each round consumes at least one byte, so
    // the walk ends with the data whatever the headers claim.
    uint64_t pending = 1;
    // For [1, [2]] pending goes 1, 2 (outer array), 1 (the 1), 1 (inner array), 0. left_ is
    // untouched here; the caller counts the whole value as one entry.
    while (pending > 0) {
        if (!io_.Read()) {
            return false;
        }
        --pending;
        if (io_.IsArray()) {
            pending += io_.Length;
        } else if (io_.IsMap()) {
            // A map entry is a key and a value; the 64-bit factor keeps a length of 2^31 from
            // wrapping to 0.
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
    // With 5 entries and 3 read, left_ is 1, so two are skipped before it reaches -1. At top level
    // this would run until the data ended, so a container must be open.
    while (ContainerPositionValid()) {
        if (!SkipField()) {
            return false;
        }
        MoveNext();
    }
    return true;
}

}  // namespace metagen
