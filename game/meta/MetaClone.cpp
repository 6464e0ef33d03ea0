/*
 * Pairs a reader and a writer over one heap-held stream: a record is written through ctx first,
 * then Rewind() makes ctx read the same bytes from position 0.
 */
#include "game/meta/MetaClone.h"

namespace metagen {

MetaClone MetaClone::Create() {
    MetaClone clone;
    clone.stream = std::make_unique<MemoryStream>();
    clone.reader = std::make_unique<MsgPackDataReader>(*clone.stream);
    clone.writer = std::make_unique<MsgPackDataWriter>(*clone.stream);
    // These raw pointers stay valid when the clone is moved, since only the unique_ptrs change
    // hands.
    clone.ctx = MetaSyncContext{false, clone.reader.get(), clone.writer.get(), nullptr,
                                MetaSyncContextOpts::NONE};
    return clone;
}

void MetaClone::Rewind() {
    reader->setPos(0);
    ctx = MetaSyncContext{true, reader.get(), writer.get(), nullptr, MetaSyncContextOpts::NONE};
}

}  // namespace metagen
