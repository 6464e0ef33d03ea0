#pragma once

#include <cstdint>
#include <vector>

#include "game/meta/DataIo.h"
#include "game/meta/MsgPackReader.h"
#include "game/meta/Stream.h"

namespace metagen {

// Reads the values of a record pass from MessagePack, keeping track of how many entries each
// open container still holds: a record with extra trailing entries reads fine (they are
// skipped when it closes), one with missing entries fails with DATA_MISSING.
//
// Outside bytes are never trusted: a string or container that claims more bytes than the
// stream still holds is a FAIL_READ and is never allocated, and skipping walks nested values
// iteratively, so no input can exhaust the stack.
class MsgPackDataReader final : public IDataReader {
public:
    struct ContainerPosition {
        int64_t max = -1;  // entry count - 1
        int64_t curr = 0;  // index of the next entry
    };

    explicit MsgPackDataReader(Stream& stream);

    void reset(Stream& stream);
    // Moves the stream to pos and forgets every open container.
    void setPos(size_t pos);
    size_t OpenContainers() const { return stack_.size(); }

    MetaIoError ReadI32(int32_t& v) override;
    MetaIoError ReadU32(uint32_t& v) override;
    MetaIoError ReadFloat(float& v) override;
    MetaIoError ReadBool(bool& v) override;
    MetaIoError ReadString(std::string& v) override;
    MetaIoError BeginContainer() override;
    MetaIoError GetContainerSize(int32_t& v) override;
    // Throws std::logic_error when no container is open.
    MetaIoError EndContainer() override;

private:
    // Checks that a value may be read here and decodes it: NONE, DATA_MISSING or FAIL_READ.
    MetaIoError NextValue();
    int32_t nextInt(MetaIoError& err);
    uint32_t nextUint(MetaIoError& err);
    bool nextBool(MetaIoError& err);
    MetaIoError Mismatch() const;
    // False when the data ends inside the value.
    bool SkipField();
    bool SkipTrailingFields();
    int64_t ContainerEntriesLeft() const;
    bool ContainerPositionValid() const { return ContainerEntriesLeft() >= 0; }
    void MoveNext();

    Stream* stream_;
    MsgPack::MsgPackReader io_;
    std::vector<ContainerPosition> stack_;
};

}  // namespace metagen
