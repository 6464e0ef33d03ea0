#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <iterator>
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
    // Where a pass stands in one open container. The reader itself keeps only the difference,
    // max - curr (the entries left), which is all that every read checks and moves.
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
    size_t OpenContainers() const { return enclosing_.size(); }

    [[gnu::always_inline]] MetaIoError ReadI32(int32_t& v) override {
        MetaIoError err = MetaIoError::NONE;
        v = nextInt(err);
        return err;
    }
    [[gnu::always_inline]] MetaIoError ReadU32(uint32_t& v) override {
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
    [[gnu::always_inline]] MetaIoError BeginContainer() override {
        if (const MetaIoError err = NextValue(); err != MetaIoError::NONE) {
            return err;
        }
        if (!io_.IsArray()) [[unlikely]] {
            return Mismatch();
        }
        // Every entry takes at least one byte: a longer claim is cut-short data.
        if (!io_.CanHold(io_.Length)) [[unlikely]] {
            return MetaIoError::FAIL_READ;
        }
        enclosing_.push_back(left_);
        left_ = static_cast<int64_t>(io_.Length) - 1;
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
    [[gnu::always_inline]] MetaIoError EndContainer() override {
        if (enclosing_.empty()) [[unlikely]] {
            ThrowNothingOpen();
        }
        const bool complete = !ContainerPositionValid() || SkipTrailingFields();
        left_ = enclosing_.back();
        enclosing_.pop_back();
        MoveNext();
        return complete ? MetaIoError::NONE : MetaIoError::FAIL_READ;
    }

    // Reads count numbers, as count ReadI32 / ReadU32 calls would, appending each to out; stops
    // at the first one that reports a code, which is not appended.
    template <class T>
    MetaIoError ReadNumbers(int32_t count, std::vector<T>& out) {
        static_assert(std::same_as<T, int32_t> || std::same_as<T, uint32_t>);
        // Decoded in runs through a small buffer, so that the list grows only with values that
        // really arrived; a value a run stops at takes the single read, which reports it.
        uint32_t run[256];
        int64_t left = count;
        while (left > 0) {
            if (!ContainerPositionValid()) [[unlikely]] {
                return MetaIoError::DATA_MISSING;
            }
            // No further than the container reaches (left_ + 1 entries; the top level never ends).
            const int64_t room = left_ < left ? left_ + 1 : left;
            const int64_t want = std::min(room, static_cast<int64_t>(std::size(run)));
            const size_t got = io_.ReadInt32Run(run, static_cast<size_t>(want));
            if (got > 0) {
                out.insert(out.end(), run, run + got);
                left_ -= static_cast<int64_t>(got);
                left -= static_cast<int64_t>(got);
                continue;
            }
            MetaIoError err = MetaIoError::NONE;
            const uint32_t bits = nextBits<std::same_as<T, int32_t>>(err);
            if (err != MetaIoError::NONE) {
                return err;
            }
            out.push_back(static_cast<T>(bits));
            --left;
        }
        return MetaIoError::NONE;
    }

private:
    // Entries left in a container with no container open: reading never runs out there.
    static constexpr int64_t kTopLevel = INT64_MAX;

    // Checks that a value may be read here and decodes it: NONE, DATA_MISSING or FAIL_READ.
    [[gnu::always_inline]] MetaIoError NextValue() {
        if (!ContainerPositionValid()) [[unlikely]] {
            return MetaIoError::DATA_MISSING;
        }
        return io_.Read() ? MetaIoError::NONE : MetaIoError::FAIL_READ;
    }
    // The 32 bits of the next number, read as an int (Signed) or a uint: the integer forms in
    // memory are decoded in place, everything else (other types, other streams, the end of
    // the data, a bad byte) by the general path.
    template <bool Signed>
    [[gnu::always_inline]] uint32_t nextBits(MetaIoError& err) {
        if (!ContainerPositionValid()) [[unlikely]] {
            err = MetaIoError::DATA_MISSING;
            return 0;
        }
        uint32_t bits = 0;
        if (io_.ReadInt32Bits(bits)) [[likely]] {
            MoveNext();
            return bits;
        }
        return Signed ? static_cast<uint32_t>(nextIntSlow(err)) : nextUintSlow(err);
    }
    [[gnu::always_inline]] int32_t nextInt(MetaIoError& err) {
        return static_cast<int32_t>(nextBits<true>(err));
    }
    [[gnu::always_inline]] uint32_t nextUint(MetaIoError& err) { return nextBits<false>(err); }
    int32_t nextIntSlow(MetaIoError& err);
    uint32_t nextUintSlow(MetaIoError& err);
    bool nextBool(MetaIoError& err);
    MetaIoError Mismatch() const;
    [[noreturn]] static void ThrowNothingOpen();
    // False when the data ends inside the value.
    bool SkipField();
    bool SkipTrailingFields();
    int64_t ContainerEntriesLeft() const { return left_; }
    bool ContainerPositionValid() const { return ContainerEntriesLeft() >= 0; }
    void MoveNext() { --left_; }

    Stream* stream_;
    MsgPack::MsgPackReader io_;
    // Entries left in the innermost open container (its max - curr): -1 once used up. Kept
    // out of the stack, since every value read checks and moves it.
    int64_t left_ = kTopLevel;
    // The same count of each enclosing container, outermost first, saved while an inner one
    // is open.
    std::vector<int64_t> enclosing_;
};

}  // namespace metagen
