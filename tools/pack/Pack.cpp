/*
 * Turns design records into the bytes of one bundle, puts such bytes on disk, and reads a bundle
 * back as JSON. Packing encodes each record, compresses it where that saves space and hands it to
 * a BundleWriter, which builds the whole bundle once the last entry is in. Dumping goes the other
 * way through game::Configs and resolves entries one at a time, so a record that fails to decode
 * spoils only its own entry. The functions share no state; PackRecords works purely in memory and
 * leaves the disk to WriteFileAtomically.
 */
#include "tools/pack/Pack.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "game/autogen/RecordsJson.h"
#include "game/configs/BundleWriter.h"
#include "game/configs/Configs.h"
#include "game/configs/ConfigsExtensions.h"
#include "game/meta/MemoryStream.h"

namespace pack {

namespace {

// Gives the text for "format" in a dump. A value outside the four known ones becomes "?", so the
// entry is still listed.
const char* FormatName(uint32_t format) {
    switch (format) {
        case game::ConfEntry::FMT_BIN:
            return "bin";
        case game::ConfEntry::FMT_LZ4:
            return "lz4";
        case game::ConfEntry::FMT_FILE_REF:
            return "file";
        case game::ConfEntry::FMT_LZ4_REF:
            return "lz4_ref";
        default:
            return "?";
    }
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw PackError(path.string() + ": cannot open");
    }
    // The stream buffer iterators copy raw bytes; formatted reading with >> would drop whitespace
    // bytes.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Dereferences every record pointer, so none may be null. It does not check ids itself;
// CheckUnique is there for that.
std::vector<uint8_t> PackRecords(const std::vector<SourceRecord>& records,
                                 const PackOptions& options, PackStats* stats) {
    game::BundleWriter writer;
    PackStats counted;
    for (const SourceRecord& r : records) {
        game::BundleWriter::Entry entry;
        entry.id = r.record->id;
        // 0 stands for "no string id"; otherwise the entry carries only the CRC32 of the text.
        entry.strid = r.record->strid.empty() ? 0 : game::Hash::CRC32(r.record->strid);
        entry.class_id = r.record->CLASS_ID();
        entry.stored = game::BundleWriter::EncodeRecord(*r.record);
        if (entry.stored.size() >= options.lz4_min_size) {
            std::vector<uint8_t> packed = game::BundleWriter::CompressLz4(entry.stored);
            // Compression can make data larger, so the result is kept only when strictly smaller.
            // With the default limit of 256, a 300-byte record that packs to 180 is stored as LZ4,
            // one that packs to 300 or more stays as encoded, and a 255-byte record is not tried.
            if (packed.size() < entry.stored.size()) {
                entry.format = game::ConfEntry::FMT_LZ4;
                entry.stored = std::move(packed);
                ++counted.lz4_entries;
            }
        }
        writer.AddEntry(std::move(entry));
        ++counted.entries;
    }
    std::vector<uint8_t> bundle = writer.Build(options.version);
    counted.bytes = bundle.size();
    // Filled in only after Build has succeeded, so an exception leaves the caller's stats
    // untouched.
    if (stats != nullptr) {
        *stats = counted;
    }
    return bundle;
}

void WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    // A bare file name has no parent path, and there is then no folder to create.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            throw PackError(path.parent_path().string() + ": " + ec.message());
        }
    }
    std::filesystem::path temp = path;
    // Appends to the file name itself, giving "conf.bin.tmp" for "conf.bin". Staying in the same
    // folder keeps the rename within one file system.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out before the check, so that a full disk shows up here. A failed
        // open also leaves the stream in a failed state and ends in the same branch.
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            throw PackError(path.string() + ": cannot write");
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw PackError(path.string() + ": cannot replace: " + ec.message());
    }
}

nlohmann::json DumpBundle(const std::filesystem::path& bundle, std::vector<std::string>& errors) {
    std::vector<uint8_t> bytes = ReadAll(bundle);
    uint32_t version = 0;
    // The version is read straight from bytes 1 to 4, lowest byte first: 02 01 00 00 gives 258.
    // This has to happen before the buffer is moved into the stream below.
    for (size_t i = 0; i < 4 && i + 1 < bytes.size(); ++i) {
        version |= static_cast<uint32_t>(bytes[i + 1]) << (8 * i);
    }
    game::Configs configs;
    configs.SetFileRoot(bundle.has_parent_path() ? bundle.parent_path()
                                                 : std::filesystem::path("."));
    try {
        configs.Load(std::make_unique<metagen::MemoryStream>(std::move(bytes)));
    } catch (const std::exception& e) {
        throw PackError(bundle.string() + ": " + e.what());
    }
    nlohmann::json entries = nlohmann::json::array();
    for (int i = 0; i < configs.Count(); ++i) {
        game::ConfEntry& entry = configs[i];
        nlohmann::json e;
        e["id"] = entry.id;
        const game::RecordType* type = entry.class_type();
        // A class id without a known type is shown as the bare number instead of a name.
        e["class"] = type != nullptr ? nlohmann::json(type->name) : nlohmann::json(entry.class_id);
        e["format"] = FormatName(entry.format);
        e["size"] = entry.stream_size;
        // Caught per entry so that the loop goes on. As "strid" is set before the record is
        // converted, an entry with "error" may still have it.
        try {
            const game::ConfBase* record = configs.ResolveEntry(entry);
            if (!record->strid.empty()) {
                e["strid"] = record->strid;
            }
            e["record"] = game::RecordToJson(*record);
        } catch (const std::exception& ex) {
            const std::string text = "entry " + std::to_string(i) + " (id " +
                                     std::to_string(entry.id) + "): " + ex.what();
            e["error"] = text;
            errors.push_back(text);
        }
        entries.push_back(std::move(e));
    }
    return {{"version", version}, {"entries", std::move(entries)}};
}

}  // namespace pack
