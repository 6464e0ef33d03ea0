/*
 * Builds bundles byte by byte for the loader tests, malformed ones included. Bytes collects
 * MessagePack values, Bundle puts the header before a table and its data, and StreamOf makes the
 * stream that the loader reads. Calls on Bytes chain, and nothing checks that an array gets as
 * many values as it announced, which is how broken tables are made.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/meta/MemoryStream.h"
#include "game/util/Error.h"

namespace configs_test {

// The text of the check error action raises, or "<no error>".
inline std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const game::CheckError& e) {
        // Exceptions of other types pass through to the caller.
        return e.what();
    }
    return "<no error>";
}

// Raw MessagePack and bundle bytes, so that tests can build tables no writer would produce.
class Bytes {
public:
    Bytes& Raw(std::initializer_list<uint8_t> bytes) {
        out.insert(out.end(), bytes);
        return *this;
    }
    Bytes& Append(std::span<const uint8_t> bytes) {
        out.insert(out.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes& Array(uint32_t n) {
        // Up to 15 the count sits in the marker byte; a larger one takes 0xDD and four bytes, so
        // 20 becomes DD 00 00 00 14.
        if (n <= 15) {
            out.push_back(static_cast<uint8_t>(0x90 + n));
        } else {
            out.push_back(0xDD);
            Be32(n);
        }
        return *this;
    }
    Bytes& Uint(uint32_t v) {
        if (v <= 127) {
            out.push_back(static_cast<uint8_t>(v));
        } else {
            out.push_back(0xCE);
            Be32(v);
        }
        return *this;
    }
    Bytes& Int(int32_t v) {
        if (v >= 0 && v <= 127) {
            out.push_back(static_cast<uint8_t>(v));
        } else {
            // Negative numbers take this form too: -1 becomes D2 FF FF FF FF.
            out.push_back(0xD2);
            Be32(static_cast<uint32_t>(v));
        }
        return *this;
    }
    Bytes& Str(std::string_view s) {
        // The length shares the marker byte, so a text may have 31 bytes at most; 32 would give
        // 0xC0, which is another type's marker.
        out.push_back(static_cast<uint8_t>(0xA0 + s.size()));  // short texts only
        out.insert(out.end(), s.begin(), s.end());
        return *this;
    }
    // The bundle header is little-endian, while MessagePack numbers are big-endian, hence the two
    // writers: 42 becomes 2A 00 00 00 here.
    Bytes& Le32(uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<uint8_t>(v >> shift));
        }
        return *this;
    }
    // A descriptor of the six documented fields.
    Bytes& Descriptor(uint32_t format, uint32_t id, uint32_t strid, uint32_t class_id,
                      uint32_t offset, int32_t size) {
        return Array(6).Uint(format).Uint(id).Uint(strid).Uint(class_id).Uint(offset).Int(size);
    }

    std::vector<uint8_t> out;

private:
    void Be32(uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<uint8_t>(v >> shift));
        }
    }
};

// format byte, version, the table's size, the table, then the data area.
inline std::vector<uint8_t> Bundle(std::span<const uint8_t> table, std::span<const uint8_t> data,
                                   uint8_t format = 1, uint32_t version = 1) {
    Bytes b;
    // The header takes 1 + 4 + 4 = 9 bytes, so the data area starts at 9 plus the table's size.
    b.Raw({format})
        .Le32(version)
        .Le32(static_cast<uint32_t>(table.size()))
        .Append(table)
        .Append(data);
    return b.out;
}

inline std::unique_ptr<metagen::MemoryStream> StreamOf(std::vector<uint8_t> bytes) {
    return std::make_unique<metagen::MemoryStream>(std::move(bytes));
}

}  // namespace configs_test
