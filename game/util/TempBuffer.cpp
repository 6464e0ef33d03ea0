/*
 * Hands out scratch buffers in rotation from function-local statics: Get picks the slot at the
 * counter modulo the buffer count, then advances the counter. Byte buffers keep their old
 * contents, while text buffers are cleared on the way out. Concat joins its pieces in such a text
 * buffer and returns a copy, so its result survives later reuse of the slot.
 */
#include "game/util/TempBuffer.h"

#include <algorithm>
#include <stdexcept>

namespace game {

TempBuffer::Buffers& TempBuffer::State() {
    static Buffers state = [] {
        Buffers b;
        for (auto& buf : b.bufs) {
            buf.assign(kInitialSize, 0);
        }
        return b;
    }();
    return state;
}

std::vector<uint8_t>& TempBuffer::Get() {
    Buffers& state = State();
    std::vector<uint8_t>& buf = state.bufs[state.counter % kBufferCount];
    ++state.counter;
    return buf;
}

std::vector<uint8_t>& TempBuffer::Get(int size) {
    if (size < 0) {
        throw std::out_of_range("TempBuffer.Get: negative size " + std::to_string(size));
    }
    std::vector<uint8_t>& buf = Get();
    const auto wanted = static_cast<size_t>(size);
    // A longer buffer comes back at its full length, so callers must track their own size: Get(10)
    // on a fresh buffer returns 512 bytes.
    if (buf.size() < wanted) {
        buf.resize(wanted);
        State().statsMaxBuf = std::max(State().statsMaxBuf, size);
    }
    return buf;
}

void TempBuffer::Cleanup() {
    for (auto& buf : State().bufs) {
        std::fill(buf.begin(), buf.end(), uint8_t{0});
    }
}

TempStringBuffer::Buffers& TempStringBuffer::State() {
    static Buffers state;
    return state;
}

std::string& TempStringBuffer::Get() {
    Buffers& state = State();
    std::string& buf = state.bufs[state.counter % kBufferCount];
    ++state.counter;
    buf.clear();
    return buf;
}

std::string TempStringBuffer::Concat(std::string_view s1, std::string_view s2) {
    std::string& buf = Get();
    // The pieces must not view the slot that Get has just cleared.
    buf.append(s1).append(s2);
    return buf;
}

std::string TempStringBuffer::Concat(std::string_view s1, std::string_view s2,
                                     std::string_view s3) {
    std::string& buf = Get();
    buf.append(s1).append(s2).append(s3);
    return buf;
}

std::string TempStringBuffer::Concat(std::string_view s1, std::string_view s2, std::string_view s3,
                                     std::string_view s4) {
    std::string& buf = Get();
    buf.append(s1).append(s2).append(s3).append(s4);
    return buf;
}

}  // namespace game
