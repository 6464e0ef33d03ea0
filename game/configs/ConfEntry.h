#pragma once

#include <cstdint>
#include <memory>

#include "game/autogen/AutogenBundle.h"
#include "game/autogen/ConfRecords.h"

namespace game {

// One descriptor of the bundle's entry table and, once decoded, its record.
struct ConfEntry {
    // How the entry's bytes are stored.
    static constexpr uint32_t FMT_BIN = 0;
    static constexpr uint32_t FMT_LZ4 = 1;
    static constexpr uint32_t FMT_FILE_REF = 2;
    static constexpr uint32_t FMT_LZ4_REF = 3;

    static constexpr uint8_t ST_UNRESOLVED = 0;
    static constexpr uint8_t ST_RESOLVED = 1;
    static constexpr uint8_t ST_MARK_RELEASED = 2;

    uint32_t format = FMT_BIN;
    uint32_t id = 0;
    uint32_t class_id = 0;
    // Absolute position of the stored bytes in the bundle.
    int64_t stream_pos = 0;
    int32_t stream_size = 0;
    // The decoded record, or nullptr while unresolved.
    std::unique_ptr<ConfBase> _conf;
    uint8_t status = ST_UNRESOLVED;

    // The record class of class_id, or nullptr when no record class has it.
    const RecordType* class_type() const { return AutogenBundle::id2type(class_id); }
};

}  // namespace game
