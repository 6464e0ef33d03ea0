#pragma once

#include <cstdint>
#include <memory>

#include "game/meta/DataIo.h"
#include "game/meta/IMetaStruct.h"

namespace metagen {

enum class MetaSyncContextOpts : int32_t { NONE = 0, USE_MASK = 1 };

enum class MetaSyncFieldOpts : uint32_t { NONE = 0, SKIP_NOT_IN_MASK = 1, SKIP_OPTIONAL = 2 };

constexpr MetaSyncFieldOpts operator|(MetaSyncFieldOpts a, MetaSyncFieldOpts b) {
    return static_cast<MetaSyncFieldOpts>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr MetaSyncFieldOpts operator&(MetaSyncFieldOpts a, MetaSyncFieldOpts b) {
    return static_cast<MetaSyncFieldOpts>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr MetaSyncFieldOpts operator~(MetaSyncFieldOpts a) {
    return static_cast<MetaSyncFieldOpts>(~static_cast<uint32_t>(a));
}
constexpr bool HasFlag(MetaSyncFieldOpts set, MetaSyncFieldOpts flag) {
    return (set & flag) != MetaSyncFieldOpts::NONE;
}

// Creates an empty record of a class id, or nullptr when no record class has that id.
using MetaFactory = std::unique_ptr<IMetaStruct> (*)(uint32_t class_id);

// What one pass does: read or write, through which reader or writer, and which factory makes
// records whose class only the data names. The reader and writer are borrowed.
struct MetaSyncContext {
    bool is_read = false;
    IDataReader* reader = nullptr;
    IDataWriter* writer = nullptr;
    MetaFactory factory = nullptr;
    MetaSyncContextOpts opts = MetaSyncContextOpts::NONE;

    static MetaSyncContext NewForRead(MetaFactory factory, IDataReader& reader,
                                      MetaSyncContextOpts opts = MetaSyncContextOpts::NONE) {
        return {true, &reader, nullptr, factory, opts};
    }
    static MetaSyncContext NewForWrite(IDataWriter& writer,
                                       MetaSyncContextOpts opts = MetaSyncContextOpts::NONE) {
        return {false, nullptr, &writer, nullptr, opts};
    }

    bool CanReadField(MetaSyncFieldOpts o) const {
        return is_read && !HasFlag(o, MetaSyncFieldOpts::SKIP_NOT_IN_MASK);
    }
    bool CanWriteField(MetaSyncFieldOpts o) const {
        return !is_read && !HasFlag(o, MetaSyncFieldOpts::SKIP_NOT_IN_MASK);
    }
    bool IsMaskUsed() const {
        return (static_cast<int32_t>(opts) & static_cast<int32_t>(MetaSyncContextOpts::USE_MASK)) !=
               0;
    }
};

}  // namespace metagen
