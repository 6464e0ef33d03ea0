#pragma once

#include <vector>

#include "game/meta/DataIo.h"
#include "game/meta/MsgPackWriter.h"
#include "game/meta/Stream.h"

namespace metagen {

// Writes the values of a record pass as MessagePack, counting what each open container still
// accepts so that a record writing more or fewer fields than it announced is reported.
class MsgPackDataWriter final : public IDataWriter {
public:
    explicit MsgPackDataWriter(Stream& stream);

    // Writes to another stream (or the same one afresh): one top-level value accepted.
    void reset(Stream& stream);

    MetaIoError WriteI32(int32_t v) override;
    MetaIoError WriteU32(uint32_t v) override;
    MetaIoError WriteFloat(float v) override;
    MetaIoError WriteBool(bool v) override;
    MetaIoError WriteString(std::string_view v) override;
    MetaIoError BeginContainer(int32_t len) override;
    MetaIoError EndContainer() override;

private:
    MetaIoError decSpace();

    MsgPack::MsgPackWriter io_;
    // What each open level still accepts; the bottom entry is the top level.
    std::vector<int32_t> space_;
};

}  // namespace metagen
