#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/meta/MetaIoError.h"

namespace metagen {

class MsgPackDataReader;
class MsgPackDataWriter;

// Source of a read pass. Every operation reports its outcome as a code.
class IDataReader {
public:
    virtual ~IDataReader() = default;

    virtual MetaIoError ReadI32(int32_t& v) = 0;
    virtual MetaIoError ReadU32(uint32_t& v) = 0;
    virtual MetaIoError ReadFloat(float& v) = 0;
    virtual MetaIoError ReadBool(bool& v) = 0;
    virtual MetaIoError ReadString(std::string& v) = 0;
    // Opens the next value, which must be a container.
    virtual MetaIoError BeginContainer() = 0;
    // The entry count of the container just opened.
    virtual MetaIoError GetContainerSize(int32_t& v) = 0;
    // Closes the innermost open container, skipping its unread entries.
    virtual MetaIoError EndContainer() = 0;

    // The MessagePack reader behind this interface, or nullptr: the sync routines call it
    // directly, so that the per-value calls of a pass can be inlined.
    MsgPackDataReader* AsMsgPack() const { return msgpack_; }

protected:
    MsgPackDataReader* msgpack_ = nullptr;
};

// Sink of a write pass.
class IDataWriter {
public:
    virtual ~IDataWriter() = default;

    virtual MetaIoError WriteI32(int32_t v) = 0;
    virtual MetaIoError WriteU32(uint32_t v) = 0;
    virtual MetaIoError WriteFloat(float v) = 0;
    virtual MetaIoError WriteBool(bool v) = 0;
    virtual MetaIoError WriteString(std::string_view v) = 0;
    // Opens a container that will hold exactly len entries.
    virtual MetaIoError BeginContainer(int32_t len) = 0;
    virtual MetaIoError EndContainer() = 0;

    // The MessagePack writer behind this interface, or nullptr (see IDataReader::AsMsgPack).
    MsgPackDataWriter* AsMsgPack() const { return msgpack_; }

protected:
    MsgPackDataWriter* msgpack_ = nullptr;
};

}  // namespace metagen
