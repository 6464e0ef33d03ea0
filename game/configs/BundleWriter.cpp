/*
 * Packs configuration records into one byte sequence. AddRecord() encodes a record, compresses it
 * if asked, and appends it to entries_; Build() then writes a 9-byte header, the table from
 * BuildTable() and the stored bytes. The table holds offsets counted from the start of the data
 * area, so BuildTable() and Build() must walk entries_ in the same order.
 */
#include "game/configs/BundleWriter.h"

#include <lz4.h>

#include <climits>
#include <stdexcept>

#include "game/meta/Hash.h"
#include "game/meta/MemoryStream.h"
#include "game/meta/Meta.h"
#include "game/meta/MetaSyncContext.h"
#include "game/meta/MsgPackDataWriter.h"

namespace game {

namespace {

// Lowest byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

void Ensure(metagen::MetaIoError err) {
    if (err != metagen::MetaIoError::NONE) {
        throw std::logic_error("Bundle table write failed: " +
                               std::string(metagen::MetaIoErrorName(err)));
    }
}

}  // namespace

std::vector<uint8_t> BundleWriter::EncodeRecord(const metagen::IMetaStruct& record) {
    metagen::MemoryStream stream;
    metagen::MsgPackDataWriter writer(stream);
    const auto ctx = metagen::MetaSyncContext::NewForWrite(writer);
    // A write pass only reads the record; syncFields serves both directions.
    metagen::Meta::Sync(ctx, const_cast<metagen::IMetaStruct&>(record));
    return stream.ToArray();
}

std::vector<uint8_t> BundleWriter::CompressLz4(std::span<const uint8_t> bytes) {
    if (bytes.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE)) {
        throw std::length_error("Entry too large for LZ4");
    }
    // Room is made for the worst case, then cut to what was written. The size prefix is needed
    // because a raw LZ4 block does not record its decoded length.
    const int bound = LZ4_compressBound(static_cast<int>(bytes.size()));
    std::vector<uint8_t> out;
    PutLe32(out, static_cast<uint32_t>(bytes.size()));
    out.resize(4 + static_cast<size_t>(bound));
    const int n = LZ4_compress_default(reinterpret_cast<const char*>(bytes.data()),
                                       reinterpret_cast<char*>(out.data() + 4),
                                       static_cast<int>(bytes.size()), bound);
    if (n <= 0) {
        throw std::runtime_error("LZ4 compression failed");
    }
    out.resize(4 + static_cast<size_t>(n));
    return out;
}

void BundleWriter::AddRecord(const ConfBase& record, uint32_t format) {
    Entry entry;
    entry.format = format;
    entry.id = record.id;
    // 0 stands for no string id; Configs::Add() leaves such entries out of its string lookup.
    entry.strid = record.strid.empty() ? 0 : Hash::CRC32(record.strid);
    entry.class_id = record.CLASS_ID();
    std::vector<uint8_t> bytes = EncodeRecord(record);
    if (format == ConfEntry::FMT_LZ4) {
        entry.stored = CompressLz4(bytes);
    } else if (format == ConfEntry::FMT_BIN) {
        entry.stored = std::move(bytes);
    } else {
        // The reference formats do not store the record's own bytes; ready-made entries go through
        // AddEntry().
        throw std::invalid_argument("AddRecord stores records plain or as LZ4");
    }
    entries_.push_back(std::move(entry));
}

std::vector<uint8_t> BundleWriter::BuildTable() const {
    metagen::MemoryStream stream;
    metagen::MsgPackDataWriter writer(stream);
    if (entries_.size() > static_cast<size_t>(INT32_MAX)) {
        throw std::length_error("Too many bundle entries");
    }
    Ensure(writer.BeginContainer(static_cast<int32_t>(entries_.size())));
    // Sixty-four bits let the running sum pass UINT32_MAX without wrapping, so the check below can
    // see it. Entries of 10, 20 and 5 bytes get offsets 0, 10 and 30.
    uint64_t offset = 0;
    for (const Entry& e : entries_) {
        if (offset > UINT32_MAX || e.stored.size() > static_cast<size_t>(INT32_MAX)) {
            throw std::length_error("Bundle data area beyond 4 GiB");
        }
        // Configs::ReadDescriptor() reads these six values by position, so their order and number
        // are part of the format.
        Ensure(writer.BeginContainer(6));
        Ensure(writer.WriteU32(e.format));
        Ensure(writer.WriteU32(e.id));
        Ensure(writer.WriteU32(e.strid));
        Ensure(writer.WriteU32(e.class_id));
        Ensure(writer.WriteU32(static_cast<uint32_t>(offset)));
        Ensure(writer.WriteI32(static_cast<int32_t>(e.stored.size())));
        Ensure(writer.EndContainer());
        offset += e.stored.size();
    }
    Ensure(writer.EndContainer());
    return stream.ToArray();
}

std::vector<uint8_t> BundleWriter::Build(uint32_t version) const {
    const std::vector<uint8_t> table = BuildTable();
    std::vector<uint8_t> out;
    out.push_back(1);  // BIN_REGULAR
    PutLe32(out, version);
    // The reader adds this size to the 9 header bytes to find the data area, so it must be the
    // exact length of the table.
    PutLe32(out, static_cast<uint32_t>(table.size()));
    out.insert(out.end(), table.begin(), table.end());
    for (const Entry& e : entries_) {
        out.insert(out.end(), e.stored.begin(), e.stored.end());
    }
    return out;
}

}  // namespace game
