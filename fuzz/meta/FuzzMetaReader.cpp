// Reads a save (and, from the same bytes, a record with polymorphic members) from arbitrary
// bytes. Every input must end in a code; a save that reads must write back to bytes that read
// again to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/autogen/AutogenBundle.h"
#include "game/autogen/ConfRecords.h"
#include "game/autogen/DataRecords.h"
#include "game/meta/MemoryStream.h"
#include "game/meta/Meta.h"
#include "game/meta/MsgPackDataReader.h"
#include "game/meta/MsgPackDataWriter.h"

namespace {

template <class T>
metagen::MetaIoError ReadFrom(std::span<const uint8_t> bytes, T& record) {
    metagen::MemoryStream stream(bytes);
    metagen::MsgPackDataReader reader(stream);
    return metagen::Meta::SyncSafe(
        metagen::MetaSyncContext::NewForRead(&game::AutogenBundle::createById, reader), record);
}

template <class T>
std::vector<uint8_t> WriteOut(T& record) {
    metagen::MemoryStream stream;
    metagen::MsgPackDataWriter writer(stream);
    if (metagen::Meta::SyncSafe(metagen::MetaSyncContext::NewForWrite(writer), record) !=
        metagen::MetaIoError::NONE) {
        std::abort();  // a record that was read must always write
    }
    return stream.ToArray();
}

template <class T>
void CheckRoundTrip(std::span<const uint8_t> bytes) {
    T record;
    if (ReadFrom(bytes, record) != metagen::MetaIoError::NONE) {
        return;
    }
    const std::vector<uint8_t> written = WriteOut(record);
    T again;
    // Bytes, not ==, decide: a NaN read from the data never equals itself.
    if (ReadFrom(written, again) != metagen::MetaIoError::NONE || WriteOut(again) != written) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    CheckRoundTrip<game::DataSave>(bytes);
    CheckRoundTrip<game::ConfLevelItemRewards>(bytes);
    CheckRoundTrip<game::ConfBaseShop>(bytes);
    return 0;
}
