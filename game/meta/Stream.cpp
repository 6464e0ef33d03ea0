/*
 * Builds the shared stream helpers from the virtual Read, Write, Length and position calls, so a
 * concrete stream supplies only those.
 */
#include "game/meta/Stream.h"

namespace metagen {

int64_t Stream::Seek(int64_t offset, SeekOrigin origin) {
    int64_t base = 0;
    if (origin == SeekOrigin::Current) {
        base = static_cast<int64_t>(Position());
    } else if (origin == SeekOrigin::End) {
        base = static_cast<int64_t>(Length());
    }
    // At position 10, an offset of -10 lands on 0 and -11 is rejected before the cast to size_t
    // could wrap.
    if (offset < -base) {
        throw std::out_of_range("Seek before the start of the stream");
    }
    SetPosition(static_cast<size_t>(base + offset));
    return static_cast<int64_t>(Position());
}

int Stream::ReadByte() {
    uint8_t b = 0;
    return Read(std::span<uint8_t>(&b, 1)) == 1 ? b : -1;
}

void Stream::WriteByte(uint8_t b) {
    Write(std::span<const uint8_t>(&b, 1));
}

size_t Stream::ReadFully(std::span<uint8_t> dst) {
    size_t total = 0;
    while (total < dst.size()) {
        const size_t n = Read(dst.subspan(total));
        // Zero means the data has ended; without this exit the loop would never finish.
        if (n == 0) {
            break;
        }
        total += n;
    }
    return total;
}

int64_t Stream::Remaining() const {
    if (!CanSeek()) {
        return -1;
    }
    const size_t length = Length();
    const size_t pos = Position();
    // A position past the end gives 0, not a wrapped difference.
    return pos < length ? static_cast<int64_t>(length - pos) : 0;
}

}  // namespace metagen
