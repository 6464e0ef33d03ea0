#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/autogen/ConfRecords.h"
#include "game/configs/ConfEntry.h"
#include "game/meta/IMetaStruct.h"

namespace game {

// Builds configuration bundles: the pack tool's output, and the bundles that tests and
// benchmarks load. Entries keep the order they were added in.
class BundleWriter {
public:
    struct Entry {
        uint32_t format = ConfEntry::FMT_BIN;
        uint32_t id = 0;
        uint32_t strid = 0;
        uint32_t class_id = 0;
        std::vector<uint8_t> stored;  // the bytes as the format stores them
    };

    // A record's bytes as a bundle holds them: one container of its fields, no class id.
    static std::vector<uint8_t> EncodeRecord(const metagen::IMetaStruct& record);
    // The FMT_LZ4 form of record bytes: their size (4 bytes, little-endian), then one LZ4 block.
    static std::vector<uint8_t> CompressLz4(std::span<const uint8_t> bytes);

    // record under its own id, with the CRC-32 of its string id (0 when it has none), stored
    // plain or (format FMT_LZ4) compressed.
    void AddRecord(const ConfBase& record, uint32_t format = ConfEntry::FMT_BIN);
    void AddEntry(Entry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<Entry>& Entries() const { return entries_; }

    // The whole bundle: format byte, version, table size, entry table, data area.
    std::vector<uint8_t> Build(uint32_t version) const;
    // The entry table alone: a MessagePack array of descriptors, offsets in entry order.
    std::vector<uint8_t> BuildTable() const;

private:
    std::vector<Entry> entries_;
};

}  // namespace game
