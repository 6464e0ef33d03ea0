#pragma once

#include <memory>

#include "game/meta/MemoryStream.h"
#include "game/meta/MetaSyncContext.h"
#include "game/meta/MsgPackDataReader.h"
#include "game/meta/MsgPackDataWriter.h"

namespace metagen {

// An in-memory copy of a record: the bytes it was written to, a reader and a writer over
// them, and the read context that Meta::PrepareForClone hands back. It owns everything the
// context points at, so it must outlive the reads through ctx.
struct MetaClone {
    std::unique_ptr<MemoryStream> stream;
    std::unique_ptr<MsgPackDataReader> reader;
    std::unique_ptr<MsgPackDataWriter> writer;
    MetaSyncContext ctx;

    static MetaClone Create();
    // Moves the stream back to its start and turns ctx into the read context.
    void Rewind();
};

}  // namespace metagen
