/*
 * Handles polymorphic records, list opening, record comparison and failure reporting for the sync
 * operations. A polymorphic record travels as a container led by its class id, which the reader
 * passes to the context's factory to get an object to fill. Error codes become exceptions through
 * ensure, and ReportFailure logs them and hands back a code for SyncSafe.
 */
#include "game/meta/Meta.h"

namespace metagen {

std::unique_ptr<IMetaStruct> Meta::SyncGeneric(const MetaSyncContext& ctx,
                                               std::unique_ptr<IMetaStruct> v,
                                               MetaSyncFieldOpts opts) {
    if (HasFlag(opts, MetaSyncFieldOpts::SKIP_NOT_IN_MASK)) {
        return v;
    }
    if (!ctx.is_read) {
        WriteGeneric(ctx, v.get());
        return v;
    }
    // The record passed in is not reused: it is destroyed when this call ends, even if the read
    // throws. The overload taking a field reference keeps the old record on failure instead.
    return ReadGeneric(ctx);
}

void Meta::WriteGeneric(const MetaSyncContext& ctx, IMetaStruct* v) {
    // Checked before the container is opened, so a null record writes nothing.
    if (v == nullptr) {
        throw std::invalid_argument("Cannot write an absent polymorphic record");
    }
    // The class id comes first, so the container holds the full field count plus one
    // whatever the mask says.
    ensure(BeginWrite(ctx, v->getFieldsCount() + 1));
    // The id is the extra entry: a record with 3 fields opens a container of 4.
    uint32_t id = v->CLASS_ID();
    Sync(ctx, id);
    v->syncFields(ctx);
    ensure(EndWrite(ctx));
}

std::unique_ptr<IMetaStruct> Meta::ReadGeneric(const MetaSyncContext& ctx) {
    ensure(BeginRead(ctx));
    uint32_t id = 0;
    Sync(ctx, id);
    // A context without a factory ends like an unknown id: the id is logged and ensure throws, so
    // r is never null below.
    std::unique_ptr<IMetaStruct> r = ctx.factory != nullptr ? ctx.factory(id) : nullptr;
    if (!r) {
        LogError("Could not create struct: " + std::to_string(id));
        ensure(MetaIoError::TYPE_DONT_MATCH);
    }
    r->reset();
    r->syncFields(ctx);
    ensure(EndRead(ctx));
    return r;
}

int32_t Meta::SyncBeginListGetSize(const MetaSyncContext& ctx, size_t count,
                                   MetaSyncFieldOpts opts) {
    if (ctx.CanReadField(opts)) {
        const MetaIoError err = BeginRead(ctx);
        // Only a failure to open the container is forgiven for an optional list; once it is open,
        // a failing size read throws.
        if (canSkipOptionalRead(err, opts)) {
            LogWarn("Skipping optional array field");
            return -1;
        }
        ensure(err);
        int32_t n = 0;
        MsgPackDataReader* r = ctx.reader->AsMsgPack();
        ensure(r != nullptr ? r->GetContainerSize(n) : ctx.reader->GetContainerSize(n));
        return n;
    }
    if (ctx.CanWriteField(opts)) {
        // The container count is an int32_t, so a longer list would not survive the cast below.
        if (count > static_cast<size_t>(INT32_MAX)) {
            throw std::length_error("List too long to write");
        }
        const auto n = static_cast<int32_t>(count);
        ensure(BeginWrite(ctx, n));
        return n;
    }
    // Reached when the options rule the field out in the current direction; callers then skip the
    // elements and the closing call.
    return -1;
}

void Meta::Raise(MetaIoError err) {
    throw MetaException(err);
}

// Returning NONE lets ensure pass, so the sync goes on with the next field.
MetaIoError Meta::ForgiveOptional() {
    LogWarn("Skipping optional field");
    return MetaIoError::NONE;
}

bool Meta::SameRecord(const IMetaStruct* a, const IMetaStruct* b) {
    // Two null pointers are equal; a null and a record are not.
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    if (a == b) {
        return true;
    }
    // The bytes compared below hold the fields but no class id, so records of different classes
    // must be told apart here.
    if (a->CLASS_ID() != b->CLASS_ID()) {
        return false;
    }
    auto bytes = [](const IMetaStruct& record) {
        MemoryStream stream;
        MsgPackDataWriter writer(stream);
        const MetaSyncContext ctx = MetaSyncContext::NewForWrite(writer);
        ensure(writer.BeginContainer(record.getFieldsCount()));
        // syncFields is not const because it also reads into records; in this write pass the
        // record is only a source, hence the cast.
        const_cast<IMetaStruct&>(record).syncFields(ctx);
        ensure(writer.EndContainer());
        return stream.ToArray();
    };
    return bytes(*a) == bytes(*b);
}

MetaIoError Meta::ReportFailure(const std::exception& e, MetaIoError code) {
    // No stack traces in this build: the code name stands in for the trace.
    LogError(std::string(e.what()) + " " + std::string(MetaIoErrorName(code)));
    return code;
}

MetaIoError Meta::ReportFailure(MetaIoError code) {
    LogError("Unknown error " + std::string(MetaIoErrorName(code)));
    return code;
}

}  // namespace metagen
