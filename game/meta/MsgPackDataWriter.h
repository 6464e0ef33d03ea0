#pragma once

#include <stdexcept>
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
    MsgPackDataWriter(const MsgPackDataWriter&) = delete;
    MsgPackDataWriter& operator=(const MsgPackDataWriter&) = delete;

    // Writes to another stream (or the same one afresh): one top-level value accepted.
    void reset(Stream& stream);

    MetaIoError WriteI32(int32_t v) override {
        io_.WriteSigned(v);
        return decSpace();
    }
    MetaIoError WriteU32(uint32_t v) override {
        io_.WriteUnsigned(v);
        return decSpace();
    }
    MetaIoError WriteFloat(float v) override {
        io_.WriteFloat(v);
        return decSpace();
    }
    MetaIoError WriteBool(bool v) override {
        io_.WriteBool(v);
        return decSpace();
    }
    // An absent text is the empty string here, so every string is written as it stands.
    MetaIoError WriteString(std::string_view v) override {
        io_.WriteString(v);
        return decSpace();
    }
    MetaIoError BeginContainer(int32_t len) override {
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
    MetaIoError EndContainer() override {
        if (space_.size() < 2) {
            return MetaIoError::ARRAY_STACK_IS_EMPTY;
        }
        const int32_t left = space_.back();
        space_.pop_back();
        return left != 0 ? MetaIoError::HAS_LEFT_SPACE : MetaIoError::NONE;
    }

private:
    MetaIoError decSpace() {
        if (space_.empty()) {
            return MetaIoError::NO_SPACE_LEFT_IN_ARRAY;
        }
        int32_t& c = space_.back();
        if (c - 1 >= 0) {
            --c;
            return MetaIoError::NONE;
        }
        // An exhausted level stays removed.
        space_.pop_back();
        return MetaIoError::NO_SPACE_LEFT_IN_ARRAY;
    }

    MsgPack::MsgPackWriter io_;
    // What each open level still accepts; the bottom entry is the top level.
    std::vector<int32_t> space_;
};

}  // namespace metagen
