/*
 * Computes CRC-32 checksums of ids, byte spans, streams and files, with zlib doing the arithmetic.
 * All the overloads here feed Update, which carries a running value, so data hashed in pieces
 * gives the same result as in one go. Text ids are first reduced to ASCII, so ids that differ only
 * in which non-ASCII characters they hold can share a hash.
 */
#include "game/meta/Hash.h"

#include <zlib.h>

#include <algorithm>

#include "game/meta/FileStream.h"
#include "game/meta/Utf8.h"

namespace game {

namespace {

// zlib takes the length as a uInt, which may be narrower than size_t, so large input goes in
// pieces of at most 1 GiB: 2.5 GiB takes three calls. Empty input returns crc unchanged.
uint32_t Update(uint32_t crc, const uint8_t* data, size_t n) {
    while (n > 0) {
        const auto chunk = static_cast<uInt>(std::min<size_t>(n, 1u << 30));
        crc = static_cast<uint32_t>(crc32(crc, data, chunk));
        data += chunk;
        n -= chunk;
    }
    return crc;
}

// The ASCII form of a UTF-8 text: a code point outside ASCII becomes "?", or "??" when it
// needs two UTF-16 units; a byte that is not valid UTF-8 becomes one "?".
std::string AsciiForm(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        const size_t n = metagen::Utf8::ValidSequenceLength(text.substr(i));
        out.append(n == 4 ? "??" : "?");
        // A length of 0 marks an invalid byte; stepping over it by one keeps the loop moving.
        i += n == 0 ? 1 : n;
    }
    return out;
}

}  // namespace

uint32_t Hash::CRC32(std::string_view id) {
    const bool ascii = std::all_of(id.begin(), id.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Pure ASCII text is hashed in place, without building a mapped copy.
    if (ascii) {
        return Update(0, reinterpret_cast<const uint8_t*>(id.data()), id.size());
    }
    const std::string mapped = AsciiForm(id);
    return Update(0, reinterpret_cast<const uint8_t*>(mapped.data()), mapped.size());
}

uint32_t Hash::CRC32(std::span<const uint8_t> bytes) {
    return Update(0, bytes.data(), bytes.size());
}

uint32_t Hash::CRC32(metagen::Stream& s) {
    uint8_t chunk[8192];
    uint32_t crc = 0;
    for (;;) {
        const size_t n = s.Read(std::span<uint8_t>(chunk, sizeof chunk));
        if (n == 0) {
            return crc;
        }
        crc = Update(crc, chunk, n);
    }
}

uint32_t Hash::CRC32File(const std::string& path) {
    metagen::FileStream file(path, metagen::FileStream::Mode::Read);
    return CRC32(file);
}

bool Hash::CheckFileCRC32(const std::string& path, uint32_t crc,
                          const std::function<void(const std::string&)>& log_error) {
    uint32_t actual = 0;
    try {
        // A failure to open or read returns false without calling log_error, so only a real
        // mismatch is logged.
        actual = CRC32File(path);
    } catch (const std::exception&) {
        return false;
    }
    if (actual == crc) {
        return true;
    }
    if (log_error) {
        log_error("File CRC32 error: " + path + " " + std::to_string(actual) + " VS " +
                  std::to_string(crc));
    }
    return false;
}

}  // namespace game
