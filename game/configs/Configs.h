#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "game/autogen/ConfRecords.h"
#include "game/configs/ConfEntry.h"
#include "game/meta/DataIo.h"
#include "game/meta/Hash.h"
#include "game/meta/IMetaStruct.h"
#include "game/meta/MemoryStream.h"
#include "game/meta/MsgPackDataReader.h"
#include "game/meta/Stream.h"
#include "game/util/Error.h"

namespace game {

// The game's configuration: one packed bundle of records. Loading reads only the entry table;
// a record is decoded the first time it is asked for and kept. Every failure is raised through
// Error::Verify (a CheckError carrying the failure's text) while strict_loading_verification is
// set, which it is from construction.
//
// Records belong to the configuration. A released record is kept aside rather than freed, so a
// reference handed out stays valid until Clear() or the configuration's end.
//
// Main thread only: decoding reuses one set of streams and one reader.
class Configs {
public:
    static constexpr uint8_t BIN_REGULAR = 1;
    static constexpr uint32_t MIN_GEN_ID = 536870912u;
    static inline uint32_t last_gen_id = MIN_GEN_ID;

    // Outside bytes decide how much an entry decodes to, so the decoded size is bounded: LZ4
    // cannot expand a block more than 255 times, and no design record comes near this size.
    static constexpr size_t kMaxLz4Ratio = 255;
    static constexpr size_t kMaxRecordBytes = size_t{64} << 20;
    // The longest string id ID() accepts.
    static constexpr size_t kMaxStringIdLength = 249;

    using ConfigCb = std::function<void(ConfEntry&)>;

    Configs();
    ~Configs();
    Configs(const Configs&) = delete;
    Configs& operator=(const Configs&) = delete;

    // Reads the header and the entry table of a seekable source and keeps the source for the
    // records' bytes. False (or, under strict verification, a CheckError) on bad data; the
    // entries registered before the failure stay. Malformed MessagePack may also raise
    // MsgPack::FormatError.
    bool Load(std::unique_ptr<metagen::Stream> source);
    void Clear();

    // File-reference entries name files relative to this folder (the bundle's own); none is
    // read from anywhere else. Empty: file-reference entries cannot be resolved.
    void SetFileRoot(std::filesystem::path dir) { file_root_ = std::move(dir); }
    const std::filesystem::path& FileRoot() const { return file_root_; }

    int Count() const { return static_cast<int>(data_.size()); }
    int Resolved() const { return resolved_; }

    // Throws std::out_of_range for an index outside 0 .. Count() - 1.
    ConfEntry& operator[](int i);
    const ConfEntry& operator[](int i) const;
    ConfBase* At(int i);

    ConfEntry* FindEntry(uint32_t id);
    ConfEntry* FindEntry(std::string_view strid);

    template <class T>
    T* FindByID(uint32_t id) {
        ConfEntry* entry = FindEntry(id);
        return entry != nullptr ? dynamic_cast<T*>(ResolveEntry(*entry)) : nullptr;
    }
    template <class T>
    T* Find(uint32_t id) {
        return FindByID<T>(id);
    }
    template <class T>
    T* FindByStrID(std::string_view strid) {
        ConfEntry* entry = FindEntry(strid);
        return entry != nullptr ? dynamic_cast<T*>(ResolveEntry(*entry)) : nullptr;
    }
    template <class T>
    T* Find(std::string_view strid) {
        return FindByStrID<T>(strid);
    }

    // As Find, but a missing or differently typed record raises "Invalid config: <id>".
    template <class T>
    T& Get(uint32_t id) {
        T* found = Find<T>(id);
        Error::Verify(found != nullptr, "Invalid config: {0}", id);
        return *found;
    }
    template <class T>
    T& Get(std::string_view strid) {
        T* found = Find<T>(strid);
        Error::Verify(found != nullptr, "Invalid config: {0}", strid);
        return *found;
    }

    bool EntryExists(uint32_t id) const { return ids_.count(id) != 0; }
    // The entry exists and its class is T, or (unless exact) a class derived from T.
    template <class T>
    bool EntryExists(uint32_t id, bool exact_type_matching) const {
        const RecordType* type = TypeOf(id);
        if (type == nullptr) {
            return false;
        }
        return exact_type_matching ? type == &T::kType : type->DerivesFrom(T::kType);
    }
    // The entry's record class; nullptr without an entry or for a class id no record has.
    const RecordType* TypeOf(uint32_t id) const;

    // The 28-bit id of a string id: CRC-32 of the id without its first character followed by
    // ".conf.js". Raises std::out_of_range for an empty id or one longer than 249 characters.
    static uint32_t ID(std::string_view id);
    // The id of the entry with that string id; raises "Invalid config: <strid>" when none.
    uint32_t ValidID(std::string_view strid);
    const std::string& StrID(uint32_t id) { return Get<ConfBase>(id).strid; }
    static uint32_t GenId() { return last_gen_id++; }

    // Under strict verification raises msg when condition is false; returns condition.
    bool Check(bool condition, std::string_view msg) const;

    // 0 added, 1 id taken, 2 strid taken.
    int Add(uint32_t id, ConfEntry ce, uint32_t strid);
    // Puts ce at the index of id (the id and strid maps stay); false when id is absent.
    bool Replace(uint32_t id, ConfEntry ce);

    void Release(const ConfBase& c);
    void MarkReleased(const ConfBase& c);
    void PurgeMarkedToRelease();

    void Foreach(const ConfigCb& cb);
    // cb(T&) for every record whose class is T or derived from T, in table order. When cb
    // returns bool, false stops the walk.
    template <class T, class Cb>
    void Foreach(Cb&& cb) {
        for (size_t i = 0; i < data_.size(); ++i) {
            const RecordType* type = data_[i].class_type();
            if (type == nullptr || !type->DerivesFrom(T::kType)) {
                continue;
            }
            T* record = Find<T>(data_[i].id);
            if (record == nullptr) {
                continue;
            }
            if constexpr (std::is_same_v<std::invoke_result_t<Cb&, T&>, bool>) {
                if (!cb(*record)) {
                    return;
                }
            } else {
                cb(*record);
            }
        }
    }

    // The string ids of all entries in table order; decodes every entry.
    std::vector<std::string> GetList();

    // The entry's record, decoded on first use; nullptr when it does not decode and
    // verification is not strict.
    ConfBase* ResolveEntry(ConfEntry& ce);
    // The entry's record bytes; valid until the next resolve.
    std::span<const uint8_t> ResolveToBin(const ConfEntry& ce);
    void FillConfigEntry(ConfEntry& ce, metagen::IDataReader& reader, bool strict);
    static std::unique_ptr<ConfBase> ReadConf(std::unique_ptr<metagen::IMetaStruct> m,
                                              metagen::IDataReader& reader, bool strict,
                                              uint32_t id);

    bool strict_loading_verification = true;
    int stats_lz4 = 0;
    int stats_bin = 0;
    int stats_max_buf = 0;

private:
    // Fails the load with text: raises under strict verification, else false.
    bool Fail(const std::string& text) const;
    bool ReadDescriptors(metagen::MsgPackDataReader& reader, uint32_t header_size);
    bool ReadDescriptor(metagen::MsgPackDataReader& reader, uint32_t header_size);
    std::span<const uint8_t> ReadStored(const ConfEntry& ce);
    std::span<const uint8_t> DecodeLz4(const ConfEntry& ce, std::span<const uint8_t> stored);
    std::span<const uint8_t> ReadFileReference(const ConfEntry& ce,
                                               std::span<const uint8_t> stored);
    void Retire(ConfEntry& entry);

    std::unique_ptr<metagen::Stream> source_;
    std::vector<uint8_t> lz_dst_;  // only grows: reused by every LZ4 entry
    metagen::MemoryStream entry_stream_;
    metagen::MsgPackDataReader entry_msgp_reader_;
    std::vector<uint8_t> file_bytes_;
    std::filesystem::path file_root_;

    std::unordered_map<uint32_t, int> ids_;
    std::unordered_map<uint32_t, int> strids_;
    std::vector<ConfEntry> data_;
    // Released records, kept so that references to them stay valid.
    std::vector<std::unique_ptr<ConfBase>> retired_;
    int resolved_ = 0;
};

}  // namespace game
