#pragma once

#include <cstdint>
#include <string>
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
    MsgPackDataReader(const MsgPackDataReader&) = delete;
    MsgPackDataReader& operator=(const MsgPackDataReader&) = delete;

    void reset(Stream& stream);
    // Moves the stream to pos and forgets every open container.
    void setPos(size_t pos);
    size_t OpenContainers() const { return stack_.size(); }

    MetaIoError ReadI32(int32_t& v) override {
        MetaIoError err = MetaIoError::NONE;
        v = nextInt(err);
        return err;
    }
    MetaIoError ReadU32(uint32_t& v) override {
        MetaIoError err = MetaIoError::NONE;
        v = nextUint(err);
        return err;
    }
    MetaIoError ReadBool(bool& v) override {
        MetaIoError err = MetaIoError::NONE;
        v = nextBool(err);
        return err;
    }
    MetaIoError ReadFloat(float& v) override {
        if (const MetaIoError err = NextValue(); err != MetaIoError::NONE) {
            return err;
        }
        if (io_.Type == MsgPack::TypePrefixes::Float) {
            v = io_.ValueFloat;
        } else if (io_.IsUnsigned()) {
            v = static_cast<float>(io_.ValueUnsigned);
        } else if (io_.IsSigned()) {
            v = static_cast<float>(io_.ValueSigned);
        } else if (io_.Type == MsgPack::TypePrefixes::Double) {
            v = static_cast<float>(io_.ValueDouble);
        } else {
            return Mismatch();  // the entry is not used up
        }
        MoveNext();
        return MetaIoError::NONE;
    }
    MetaIoError ReadString(std::string& v) override;
    MetaIoError BeginContainer() override {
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
    MetaIoError GetContainerSize(int32_t& v) override {
        if (!io_.IsArray()) {
            return Mismatch();
        }
        if (io_.Length > static_cast<uint32_t>(INT32_MAX)) {
            return MetaIoError::FAIL_READ;
        }
        v = static_cast<int32_t>(io_.Length);
        return MetaIoError::NONE;
    }
    // Throws std::logic_error when no container is open. Data that ends inside the skipped
    // entries is a FAIL_READ.
    MetaIoError EndContainer() override {
        if (stack_.empty()) {
            ThrowNothingOpen();
        }
        const bool complete = !ContainerPositionValid() || SkipTrailingFields();
        stack_.pop_back();
        MoveNext();
        return complete ? MetaIoError::NONE : MetaIoError::FAIL_READ;
    }

private:
    // Checks that a value may be read here and decodes it: NONE, DATA_MISSING or FAIL_READ.
    MetaIoError NextValue() {
        if (!ContainerPositionValid()) {
            return MetaIoError::DATA_MISSING;
        }
        return io_.Read() ? MetaIoError::NONE : MetaIoError::FAIL_READ;
    }
    int32_t nextInt(MetaIoError& err) {
        err = NextValue();
        if (err != MetaIoError::NONE) {
            return 0;
        }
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
    uint32_t nextUint(MetaIoError& err) {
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
    bool nextBool(MetaIoError& err) {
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
    MetaIoError Mismatch() const;
    [[noreturn]] static void ThrowNothingOpen();
    // False when the data ends inside the value.
    bool SkipField();
    bool SkipTrailingFields();
    int64_t ContainerEntriesLeft() const {
        if (stack_.empty()) {
            return 0;
        }
        const ContainerPosition& top = stack_.back();
        return top.max - top.curr;
    }
    bool ContainerPositionValid() const { return ContainerEntriesLeft() >= 0; }
    void MoveNext() {
        if (!stack_.empty()) {
            ++stack_.back().curr;
        }
    }

    Stream* stream_;
    MsgPack::MsgPackReader io_;
    std::vector<ContainerPosition> stack_;
};

}  // namespace metagen
