/*
 * Turns a decoded type into the name of its enumerator. The views refer to string literals, so
 * they stay valid for the whole program and nobody has to free them.
 */
#include "game/meta/MsgPackTypes.h"

namespace MsgPack {

std::string_view TypeName(TypePrefixes type) {
    // With no default case, a compiler that warns about unhandled enumerators can point out one
    // added without a name.
    switch (type) {
        case TypePrefixes::PositiveFixNum:
            return "PositiveFixNum";
        case TypePrefixes::FixMap:
            return "FixMap";
        case TypePrefixes::FixArray:
            return "FixArray";
        case TypePrefixes::FixRaw:
            return "FixRaw";
        case TypePrefixes::Nil:
            return "Nil";
        case TypePrefixes::False:
            return "False";
        case TypePrefixes::True:
            return "True";
        case TypePrefixes::Float:
            return "Float";
        case TypePrefixes::Double:
            return "Double";
        case TypePrefixes::UInt8:
            return "UInt8";
        case TypePrefixes::UInt16:
            return "UInt16";
        case TypePrefixes::UInt32:
            return "UInt32";
        case TypePrefixes::UInt64:
            return "UInt64";
        case TypePrefixes::Int8:
            return "Int8";
        case TypePrefixes::Int16:
            return "Int16";
        case TypePrefixes::Int32:
            return "Int32";
        case TypePrefixes::Int64:
            return "Int64";
        case TypePrefixes::Raw16:
            return "Raw16";
        case TypePrefixes::Raw32:
            return "Raw32";
        case TypePrefixes::Array16:
            return "Array16";
        case TypePrefixes::Array32:
            return "Array32";
        case TypePrefixes::Map16:
            return "Map16";
        case TypePrefixes::Map32:
            return "Map32";
        case TypePrefixes::NegativeFixNum:
            return "NegativeFixNum";
    }
    // Reached by a value cast from a byte that is no enumerator. A raw 0x85 gives this too,
    // because only 0x80 stands for the FixMap family; the reader stores the family value, not the
    // raw byte.
    return "Unknown";
}

}  // namespace MsgPack
