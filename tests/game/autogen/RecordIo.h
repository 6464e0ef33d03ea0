#pragma once

#include <memory>

#include "game/autogen/AutogenBundle.h"
#include "game/meta/MemoryStream.h"
#include "game/meta/Meta.h"
#include "game/meta/MsgPackDataReader.h"
#include "game/meta/MsgPackDataWriter.h"
#include "tests/game/meta/Bytes.h"

namespace autogentest {

using metatest::B;
using metatest::Bytes;
using metatest::Hex;

// A record as one container of its fields, the way the bundle and the save file hold it.
template <class T>
Bytes Write(T& record) {
    metagen::MemoryStream stream;
    metagen::MsgPackDataWriter writer(stream);
    metagen::Meta::Sync(metagen::MetaSyncContext::NewForWrite(writer), record);
    return stream.ToArray();
}

// A record in its polymorphic form: class id first.
inline Bytes WritePolymorphic(std::unique_ptr<metagen::IMetaStruct> record) {
    metagen::MemoryStream stream;
    metagen::MsgPackDataWriter writer(stream);
    metagen::Meta::SyncGeneric(metagen::MetaSyncContext::NewForWrite(writer), std::move(record));
    return stream.ToArray();
}

template <class T>
metagen::MetaIoError Read(const Bytes& bytes, T& record) {
    metagen::MemoryStream stream(bytes);
    metagen::MsgPackDataReader reader(stream);
    return metagen::Meta::SyncSafe(
        metagen::MetaSyncContext::NewForRead(&game::AutogenBundle::createById, reader), record);
}

}  // namespace autogentest
