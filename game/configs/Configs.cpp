/*
 * Loads a bundle's entry table and decodes its records on demand. Load() checks the header and
 * reads the descriptors into data_, with ids_ and strids_ mapping ids and string-id hashes to
 * indexes there. ResolveEntry() later fetches an entry's stored bytes, unpacks them by format,
 * builds the record and keeps it in the entry, so the source stream has to stay available after
 * Load(). Released records move to retired_ instead of being destroyed, so pointers handed out
 * earlier outlive the release.
 */
#include "game/configs/Configs.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "game/autogen/AutogenBundle.h"
#include "game/configs/FileReference.h"
#include "game/configs/Lz4Block.h"
#include "game/meta/Meta.h"
#include "game/meta/MetaIoError.h"
#include "game/meta/Utf8.h"
#include "game/util/Extensions.h"
#include "game/util/Log.h"
#include "game/util/TempBuffer.h"

namespace game {

using metagen::MetaIoError;

namespace {

// One format byte, four bytes of version and four of table size.
constexpr size_t kHeaderSize = 9;
// The smallest descriptor: an array header and six one-byte numbers.
constexpr size_t kMinDescriptorBytes = 7;

// Builds the number byte by byte, so neither the host's byte order nor the alignment of p matters.
uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Length of a UTF-8 text in UTF-16 units, the unit string ids are measured in.
size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    size_t i = 0;
    while (i < text.size()) {
        // A four-byte sequence takes two UTF-16 units, all else one. An invalid byte gives length
        // 0 and is stepped over singly, which keeps the loop moving. The letter "a" plus an emoji
        // counts 1 + 2 = 3.
        const size_t n = metagen::Utf8::ValidSequenceLength(text.substr(i));
        units += n == 4 ? 2 : 1;
        i += n == 0 ? 1 : n;
    }
    return units;
}

}  // namespace

Configs::Configs() : entry_msgp_reader_(entry_stream_) {}

Configs::~Configs() = default;

bool Configs::Fail(const std::string& text) const {
    Check(false, text);
    return false;
}

// The condition reaches Error::Verify only under strict loading; otherwise a failure shows only in
// the returned value.
bool Configs::Check(bool condition, std::string_view msg) const {
    if (strict_loading_verification) {
        Error::Verify(condition, msg);
    }
    return condition;
}

bool Configs::Load(std::unique_ptr<metagen::Stream> source) {
    if (source == nullptr || !source->CanSeek()) {
        throw std::invalid_argument("Configs::Load needs a seekable stream");
    }
    // The new source replaces the old before it is checked, and entries already in data_ are kept.
    // Positions are read against the current source, so call Clear() first when switching bundles.
    source_ = std::move(source);
    source_->SetPosition(0);
    entry_msgp_reader_.reset(entry_stream_);

    std::array<uint8_t, kHeaderSize> header{};
    if (source_->ReadFully(header) < header.size()) {
        return Fail("Header read error: Unable to read beyond the end of the stream.");
    }
    const uint8_t format = header[0];
    const uint32_t version = ReadLe32(&header[1]);
    const uint32_t header_size = ReadLe32(&header[5]);
    Log::Info("Configs format: " + std::to_string(format) + ", version: " +
              std::to_string(version) + ", header size:" + std::to_string(header_size));
    if (format != BIN_REGULAR) {
        return Fail("Unknown format");
    }
    metagen::MsgPackDataReader reader(*source_);
    return ReadDescriptors(reader, header_size);
}

bool Configs::ReadDescriptors(metagen::MsgPackDataReader& reader, uint32_t header_size) {
    if (reader.BeginContainer() != MetaIoError::NONE) {
        return Fail("");
    }
    int32_t count = 0;
    if (reader.GetContainerSize(count) != MetaIoError::NONE) {
        return Fail("");
    }
    Log::Info("Loading configs: " + std::to_string(count));
    // The count is outside data: reserve only what the bytes left could describe.
    const int64_t left = source_->Remaining();
    // With 700 bytes left at most 100 descriptors fit, so a count of a million reserves room for
    // 100. A negative remainder reserves nothing extra.
    const auto most = left < 0 ? size_t{0} : static_cast<size_t>(left) / kMinDescriptorBytes;
    data_.reserve(data_.size() + std::min(static_cast<size_t>(count), most));
    for (int32_t i = 0; i < count; ++i) {
        // Stops at the first bad descriptor; those added before it remain.
        if (!ReadDescriptor(reader, header_size)) {
            return false;
        }
    }
    Log::Info("Loading configs done");
    return true;
}

bool Configs::ReadDescriptor(metagen::MsgPackDataReader& reader, uint32_t header_size) {
    if (reader.BeginContainer() != MetaIoError::NONE) {
        return Fail("bad array");
    }
    uint32_t format = 0;
    if (reader.ReadU32(format) != MetaIoError::NONE) {
        return Fail("bad format");
    }
    if (format > ConfEntry::FMT_LZ4_REF) {
        return Fail("Unknown format: " + std::to_string(format));
    }
    if (format == ConfEntry::FMT_LZ4 || format == ConfEntry::FMT_LZ4_REF) {
        ++stats_lz4;
    } else {
        ++stats_bin;
    }
    uint32_t id = 0;
    if (reader.ReadU32(id) != MetaIoError::NONE) {
        return Fail("bad id");
    }
    if (id == 0) {
        return Fail("0 id");
    }
    uint32_t strid = 0;
    uint32_t class_id = 0;
    uint32_t offset = 0;
    int32_t size = 0;
    if (reader.ReadU32(strid) != MetaIoError::NONE) {
        return Fail("bad strid");
    }
    if (reader.ReadU32(class_id) != MetaIoError::NONE) {
        return Fail("bad classid");
    }
    if (reader.ReadU32(offset) != MetaIoError::NONE) {
        return Fail("bad offset");
    }
    if (reader.ReadI32(size) != MetaIoError::NONE) {
        return Fail("bad size");
    }
    if (size == 0) {
        return Fail("0 size for " + std::to_string(id));
    }
    // Offsets in the table count from the data area, which starts after the header and the table.
    // With a 50-byte table, offset 10 becomes 9 + 50 + 10 = 69.
    ConfEntry entry;
    entry.format = format;
    entry.id = id;
    entry.class_id = class_id;
    // The position is a 32-bit sum in the bundle format; it wraps as such.
    entry.stream_pos =
        static_cast<uint32_t>(header_size + static_cast<uint32_t>(kHeaderSize) + offset);
    entry.stream_size = size;
    const int added = Add(id, std::move(entry), strid);
    if (added != 0) {
        return Fail("Duplicate id: " + std::to_string(id) + "(" + std::to_string(strid) + ") " +
                    std::to_string(added));
    }
    if (reader.EndContainer() != MetaIoError::NONE) {
        return Fail("");
    }
    return true;
}

// Destroys live and retired records alike, so no pointer from At() may be used afterwards.
void Configs::Clear() {
    source_.reset();
    ids_.clear();
    strids_.clear();
    data_.clear();
    retired_.clear();
    resolved_ = 0;
}

ConfEntry& Configs::operator[](int i) {
    if (i < 0 || static_cast<size_t>(i) >= data_.size()) {
        throw std::out_of_range("Config entry index " + std::to_string(i) + " out of range");
    }
    return data_[static_cast<size_t>(i)];
}

const ConfEntry& Configs::operator[](int i) const {
    return const_cast<Configs&>(*this)[i];
}

ConfBase* Configs::At(int i) {
    return ResolveEntry((*this)[i]);
}

ConfEntry* Configs::FindEntry(uint32_t id) {
    const auto it = ids_.find(id);
    return it != ids_.end() ? &data_[static_cast<size_t>(it->second)] : nullptr;
}

// Looks up the CRC-32 that BundleWriter::AddRecord() stored; the text itself is not compared.
ConfEntry* Configs::FindEntry(std::string_view strid) {
    const auto it = strids_.find(Hash::CRC32(strid));
    return it != strids_.end() ? &data_[static_cast<size_t>(it->second)] : nullptr;
}

const RecordType* Configs::TypeOf(uint32_t id) const {
    const auto it = ids_.find(id);
    return it != ids_.end() ? data_[static_cast<size_t>(it->second)].class_type() : nullptr;
}

// Derives an id from the text alone by taking CRC28 of an altered copy. Nothing is looked up, so
// an id can come back for a record that does not exist.
uint32_t Configs::ID(std::string_view id) {
    if (id.empty()) {
        throw std::out_of_range("Config string id is empty");
    }
    const size_t units = Utf16Length(id);
    if (units > kMaxStringIdLength) {
        throw std::out_of_range("Config string id longer than " +
                                std::to_string(kMaxStringIdLength) + " characters");
    }
    // Drop the first character. A character outside the basic plane is two UTF-16 units, of
    // which only the first goes; the one left hashes as "?".
    const size_t first = std::max<size_t>(metagen::Utf8::ValidSequenceLength(id), 1);
    // "@hero" is hashed as "hero.conf.js"; an emoji in place of "@" gives "?hero.conf.js". An
    // invalid first byte is dropped as one character.
    std::string hashed = first == 4 ? "?" : "";
    hashed.append(id.substr(first));
    hashed.append(".conf.js");
    return Hash::CRC28(hashed);
}

// Answers from the table, unlike ID(): the text must belong to a loaded entry, whose own id is
// returned.
uint32_t Configs::ValidID(std::string_view strid) {
    const ConfEntry* entry = FindEntry(strid);
    Error::Verify(entry != nullptr, "Invalid config: {0}", strid);
    return entry->id;
}

// Returns 0 when added, 1 when the id is taken and 2 when the string id is. Both tests come before
// the first write, so a refused entry leaves the maps and data_ unchanged. A strid of 0 means none
// and is not indexed.
int Configs::Add(uint32_t id, ConfEntry ce, uint32_t strid) {
    if (ids_.count(id) != 0) {
        return 1;
    }
    const int index = static_cast<int>(data_.size());
    if (strid != 0) {
        if (strids_.count(strid) != 0) {
            return 2;
        }
        strids_[strid] = index;
    }
    ids_[id] = index;
    data_.push_back(std::move(ce));
    return 0;
}

// The index stays the same, so the string id leads to the new content too. A decoded record is
// retired first; assigning over the slot would destroy it under its users.
bool Configs::Replace(uint32_t id, ConfEntry ce) {
    const auto it = ids_.find(id);
    if (it == ids_.end()) {
        return false;
    }
    ConfEntry& slot = data_[static_cast<size_t>(it->second)];
    if (slot._conf != nullptr) {
        retired_.push_back(std::move(slot._conf));
    }
    slot = std::move(ce);
    return true;
}

// Needs an entry that holds a record, as resolved_ drops by one regardless. The next resolve
// decodes a fresh record, while old pointers still reach the retired one.
void Configs::Retire(ConfEntry& entry) {
    retired_.push_back(std::move(entry._conf));
    entry.status = ConfEntry::ST_UNRESOLVED;
    --resolved_;
}

void Configs::Release(const ConfBase& c) {
    ConfEntry* entry = FindEntry(c.id);
    if (entry != nullptr && entry->_conf != nullptr) {
        Retire(*entry);
    }
}

// Retires nothing yet: the record stays in place, and At() returns it until PurgeMarkedToRelease()
// runs.
void Configs::MarkReleased(const ConfBase& c) {
    ConfEntry* entry = FindEntry(c.id);
    if (entry != nullptr && entry->_conf != nullptr) {
        entry->status = ConfEntry::ST_MARK_RELEASED;
    }
}

void Configs::PurgeMarkedToRelease() {
    for (ConfEntry& entry : data_) {
        if (entry.status == ConfEntry::ST_MARK_RELEASED) {
            Retire(entry);
        }
    }
}

// Entries come as they are, decoded or not. cb must not add entries, since growing data_ would
// invalidate the loop.
void Configs::Foreach(const ConfigCb& cb) {
    for (ConfEntry& entry : data_) {
        cb(entry);
    }
}

// Decodes every entry still unresolved, so the first call is costly. An entry without a record
// adds an empty text, which keeps list positions equal to entry indexes.
std::vector<std::string> Configs::GetList() {
    std::vector<std::string> list;
    list.reserve(data_.size());
    for (ConfEntry& entry : data_) {
        const ConfBase* record = ResolveEntry(entry);
        list.push_back(record != nullptr ? record->strid : std::string());
    }
    return list;
}

ConfBase* Configs::ResolveEntry(ConfEntry& ce) {
    if (ce._conf != nullptr) {
        return ce._conf.get();
    }
    const std::span<const uint8_t> bytes = ResolveToBin(ce);
    // One reader serves each entry in turn: its stream gets the new bytes, then it goes back to 0
    // from where the last record ended.
    Extensions::SetData(entry_stream_, bytes, 0, static_cast<int>(bytes.size()));
    entry_msgp_reader_.setPos(0);
    FillConfigEntry(ce, entry_msgp_reader_, strict_loading_verification);
    // Only a record counts as resolved: an entry that did not decode stays unresolved, so a
    // later attempt neither finds a stale status nor counts twice.
    if (ce._conf != nullptr) {
        ce.status = ConfEntry::ST_RESOLVED;
        ++resolved_;
    }
    return ce._conf.get();
}

// The result points into buffers reused from entry to entry, such as lz_dst_ and file_bytes_, so
// it has to be consumed before another entry is read.
std::span<const uint8_t> Configs::ResolveToBin(const ConfEntry& ce) {
    if (ce.format == ConfEntry::FMT_LZ4_REF) {
        return {};  // what such an entry would point at is not defined: it holds no record
    }
    const std::span<const uint8_t> stored = ReadStored(ce);
    switch (ce.format) {
        case ConfEntry::FMT_BIN:
            return stored;
        case ConfEntry::FMT_LZ4:
            return DecodeLz4(ce, stored);
        case ConfEntry::FMT_FILE_REF:
            return ReadFileReference(ce, stored);
        default:
            Error::Verify(false, "Unknown format: {0}", ce.format);
            return {};
    }
}

std::span<const uint8_t> Configs::ReadStored(const ConfEntry& ce) {
    Error::Verify(source_ != nullptr, "No config bundle loaded for {0}", ce.id);
    // Descriptors are outside data: the range must lie inside the bundle before anything is
    // allocated for it.
    const int64_t length = static_cast<int64_t>(source_->Length());
    const bool in_range = ce.stream_size > 0 && ce.stream_pos >= 0 && ce.stream_pos <= length &&
                          ce.stream_size <= length - ce.stream_pos;
    Error::Verify(in_range, "Entry outside the bundle: {0}", ce.id);
    std::vector<uint8_t>& buffer = TempBuffer::Get(ce.stream_size);
    source_->SetPosition(static_cast<size_t>(ce.stream_pos));
    const size_t size = static_cast<size_t>(ce.stream_size);
    const size_t got = source_->ReadFully(std::span<uint8_t>(buffer.data(), size));
    Error::Verify(got == size, "Entry outside the bundle: {0}", ce.id);
    return {buffer.data(), size};
}

// Undoes BundleWriter::CompressLz4(): four bytes of decoded size, then the block. The announced
// size is outside data, so it is passed along with a ceiling worked out from the block's length
// and kMaxRecordBytes.
std::span<const uint8_t> Configs::DecodeLz4(const ConfEntry& ce, std::span<const uint8_t> stored) {
    Error::Verify(stored.size() >= 4, "Bad LZ4 entry: {0}", ce.id);
    const uint32_t announced = ReadLe32(stored.data());
    const std::span<const uint8_t> block = stored.subspan(4);
    const size_t most = MaxLz4DecodedSize(block.size(), kMaxRecordBytes);
    const std::optional<size_t> n = DecodeLz4Block(block, announced, most, lz_dst_);
    Error::Verify(n.has_value(), "Bad LZ4 entry: {0}", ce.id);
    return {lz_dst_.data(), *n};
}

// The stored bytes are a path as text, and the record's bytes are the whole content of that file,
// found from file_root_.
std::span<const uint8_t> Configs::ReadFileReference(const ConfEntry& ce,
                                                    std::span<const uint8_t> stored) {
    const std::string text(stored.begin(), stored.end());
    const std::optional<std::filesystem::path> path = ResolveFileReference(file_root_, text);
    Error::Verify(path.has_value(), "Bad file reference for {0}: {1}", ce.id, text);
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(*path, ec);
    const uintmax_t size = regular ? std::filesystem::file_size(*path, ec) : 0;
    Error::Verify(regular && !ec && size <= kMaxRecordBytes,
                  "Cannot read file reference for {0}: {1}", ce.id, text);
    file_bytes_.resize(static_cast<size_t>(size));
    std::ifstream in(*path, std::ios::binary);
    in.read(reinterpret_cast<char*>(file_bytes_.data()), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken gives fewer bytes and fails here.
    Error::Verify(in.good() || (in.eof() && in.gcount() == static_cast<std::streamsize>(size)),
                  "Cannot read file reference for {0}: {1}", ce.id, text);
    return {file_bytes_.data(), file_bytes_.size()};
}

void Configs::FillConfigEntry(ConfEntry& ce, metagen::IDataReader& reader, bool strict) {
    // class_id alone picks the class, because the stored bytes carry none.
    std::unique_ptr<metagen::IMetaStruct> m = AutogenBundle::createById(ce.class_id);
    Error::Verify(m != nullptr);
    ce._conf = ReadConf(std::move(m), reader, strict, ce.id);
    if (ce._conf != nullptr) {
        // The table's id replaces whatever the record's bytes gave, so Release() finds the entry
        // again through c.id.
        ce._conf->id = ce.id;
    }
}

std::unique_ptr<ConfBase> Configs::ReadConf(std::unique_ptr<metagen::IMetaStruct> m,
                                            metagen::IDataReader& reader, bool strict,
                                            uint32_t id) {
    const metagen::MetaSyncContext ctx =
        metagen::MetaSyncContext::NewForRead(&AutogenBundle::createById, reader);
    const MetaIoError err = metagen::Meta::SyncSafe(ctx, *m);
    if (err != MetaIoError::NONE) {
        if (strict) {
            Error::Verify(false, "Bad config read " + std::to_string(id) + " " +
                                     std::string(metagen::MetaIoErrorName(err)));
        }
        return nullptr;
    }
    auto* conf = dynamic_cast<ConfBase*>(m.get());
    Error::Verify(conf != nullptr, "Bad config cast {0}", id);
    // m gives up ownership only after the cast is checked, so if that check throws, the object is
    // still freed.
    m.release();
    return std::unique_ptr<ConfBase>(conf);
}

}  // namespace game
