#pragma once

#include <span>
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

    [[gnu::always_inline]] MetaIoError WriteI32(int32_t v) override {
        io_.WriteSigned(v);
        return decSpace();
    }
    [[gnu::always_inline]] MetaIoError WriteU32(uint32_t v) override {
        io_.WriteUnsigned(v);
        return decSpace();
    }
    [[gnu::always_inline]] MetaIoError WriteFloat(float v) override {
        io_.WriteFloat(v);
        return decSpace();
    }
    [[gnu::always_inline]] MetaIoError WriteBool(bool v) override {
        io_.WriteBool(v);
        return decSpace();
    }
    // An absent text is the empty string here, so every string is written as it stands.
    MetaIoError WriteString(std::string_view v) override {
        io_.WriteString(v);
        return decSpace();
    }
    [[gnu::always_inline]] MetaIoError BeginContainer(int32_t len) override {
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
    [[gnu::always_inline]] MetaIoError EndContainer() override {
        if (space_.size() < 2) {
            return MetaIoError::ARRAY_STACK_IS_EMPTY;
        }
        const int32_t left = space_.back();
        space_.pop_back();
        return left != 0 ? MetaIoError::HAS_LEFT_SPACE : MetaIoError::NONE;
    }

    // A run of values, each as one WriteI32 / WriteU32 would write and count it; stops at the
    // first value that reports a code (its bytes written, like a single write).
    MetaIoError WriteI32Run(std::span<const int32_t> values) {
        return WriteRun(values, [this](std::span<const int32_t> run) { io_.WriteSignedRun(run); });
    }
    MetaIoError WriteU32Run(std::span<const uint32_t> values) {
        return WriteRun(values,
                        [this](std::span<const uint32_t> run) { io_.WriteUnsignedRun(run); });
    }

private:
    template <class T, class WriteAll>
    MetaIoError WriteRun(std::span<const T> values, WriteAll write_all) {
        // The usual case, a list filling the container it just opened: count the run at once.
        if (!space_.empty() && static_cast<size_t>(space_.back()) >= values.size()) {
            write_all(values);
            space_.back() -= static_cast<int32_t>(values.size());
            return MetaIoError::NONE;
        }
        for (const T v : values) {
            write_all(std::span<const T>(&v, 1));
            if (const MetaIoError err = decSpace(); err != MetaIoError::NONE) {
                return err;
            }
        }
        return MetaIoError::NONE;
    }

    [[gnu::always_inline]] MetaIoError decSpace() {
        if (space_.empty()) [[unlikely]] {
            return MetaIoError::NO_SPACE_LEFT_IN_ARRAY;
        }
        int32_t& c = space_.back();
        if (c > 0) [[likely]] {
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
