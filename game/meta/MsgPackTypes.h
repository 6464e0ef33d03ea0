#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace MsgPack {

// The type of a decoded value. A fix form, whose first byte also carries the value or the
// length, is reported by the name of its family.
enum class TypePrefixes : uint8_t {
    PositiveFixNum = 0x00,
    FixMap = 0x80,
    FixArray = 0x90,
    FixRaw = 0xA0,
    Nil = 0xC0,
    False = 0xC2,
    True = 0xC3,
    Float = 0xCA,
    Double = 0xCB,
    UInt8 = 0xCC,
    UInt16 = 0xCD,
    UInt32 = 0xCE,
    UInt64 = 0xCF,
    Int8 = 0xD0,
    Int16 = 0xD1,
    Int32 = 0xD2,
    Int64 = 0xD3,
    Raw16 = 0xDA,
    Raw32 = 0xDB,
    Array16 = 0xDC,
    Array32 = 0xDD,
    Map16 = 0xDE,
    Map32 = 0xDF,
    NegativeFixNum = 0xE0,
};

std::string_view TypeName(TypePrefixes type);

// Malformed MessagePack: a type byte outside the accepted forms, or a value cut short.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace MsgPack
