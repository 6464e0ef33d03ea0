#include "game/meta/Meta.h"

namespace metagen {

namespace {

template <class T, class ReadFn, class WriteFn>
void SyncScalar(const MetaSyncContext& ctx, T& v, MetaSyncFieldOpts opts, ReadFn read,
                WriteFn write) {
    if (ctx.CanReadField(opts)) {
        Meta::ensure(Meta::checkRead(read(*ctx.reader, v), opts));
    } else if (ctx.CanWriteField(opts)) {
        Meta::ensure(write(*ctx.writer, v));
    }
}

template <class T>
void SyncNumberList(const MetaSyncContext& ctx, std::vector<T>& v, MetaSyncFieldOpts opts) {
    const int32_t n = Meta::SyncBeginList(ctx, v, opts);
    if (n == -1) {
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        T item = ctx.is_read ? T{} : v[static_cast<size_t>(i)];
        Meta::Sync(ctx, item, opts);
        if (ctx.is_read) {
            v.push_back(item);
        }
    }
    Meta::SyncEndList(ctx);
}

}  // namespace

void Meta::Sync(const MetaSyncContext& ctx, std::string& v, MetaSyncFieldOpts opts) {
    SyncScalar(
        ctx, v, opts, [](IDataReader& r, std::string& x) { return r.ReadString(x); },
        [](IDataWriter& w, std::string& x) { return w.WriteString(x); });
}

void Meta::Sync(const MetaSyncContext& ctx, int32_t& v, MetaSyncFieldOpts opts) {
    SyncScalar(
        ctx, v, opts, [](IDataReader& r, int32_t& x) { return r.ReadI32(x); },
        [](IDataWriter& w, int32_t& x) { return w.WriteI32(x); });
}

void Meta::Sync(const MetaSyncContext& ctx, uint32_t& v, MetaSyncFieldOpts opts) {
    SyncScalar(
        ctx, v, opts, [](IDataReader& r, uint32_t& x) { return r.ReadU32(x); },
        [](IDataWriter& w, uint32_t& x) { return w.WriteU32(x); });
}

void Meta::Sync(const MetaSyncContext& ctx, bool& v, MetaSyncFieldOpts opts) {
    SyncScalar(
        ctx, v, opts, [](IDataReader& r, bool& x) { return r.ReadBool(x); },
        [](IDataWriter& w, bool& x) { return w.WriteBool(x); });
}

void Meta::Sync(const MetaSyncContext& ctx, float& v, MetaSyncFieldOpts opts) {
    SyncScalar(
        ctx, v, opts, [](IDataReader& r, float& x) { return r.ReadFloat(x); },
        [](IDataWriter& w, float& x) { return w.WriteFloat(x); });
}

void Meta::Sync(const MetaSyncContext& ctx, std::vector<int32_t>& v, MetaSyncFieldOpts opts) {
    SyncNumberList(ctx, v, opts);
}

void Meta::Sync(const MetaSyncContext& ctx, std::vector<uint32_t>& v, MetaSyncFieldOpts opts) {
    SyncNumberList(ctx, v, opts);
}

std::unique_ptr<IMetaStruct> Meta::SyncGeneric(const MetaSyncContext& ctx,
                                               std::unique_ptr<IMetaStruct> v,
                                               MetaSyncFieldOpts opts) {
    if (HasFlag(opts, MetaSyncFieldOpts::SKIP_NOT_IN_MASK)) {
        return v;
    }
    if (!ctx.is_read) {
        if (!v) {
            throw std::invalid_argument("Cannot write an absent polymorphic record");
        }
        // The class id comes first, so the container holds the full field count plus one
        // whatever the mask says.
        ensure(ctx.writer->BeginContainer(v->getFieldsCount() + 1));
        ensure(ctx.writer->WriteU32(v->CLASS_ID()));
        v->syncFields(ctx);
        ensure(ctx.writer->EndContainer());
        return v;
    }
    ensure(ctx.reader->BeginContainer());
    uint32_t id = 0;
    ensure(ctx.reader->ReadU32(id));
    std::unique_ptr<IMetaStruct> r = ctx.factory != nullptr ? ctx.factory(id) : nullptr;
    if (!r) {
        LogError("Could not create struct: " + std::to_string(id));
        ensure(MetaIoError::TYPE_DONT_MATCH);
    }
    r->reset();
    r->syncFields(ctx);
    ensure(ctx.reader->EndContainer());
    return r;
}

int32_t Meta::SyncBeginListGetSize(const MetaSyncContext& ctx, size_t count,
                                   MetaSyncFieldOpts opts) {
    if (ctx.CanReadField(opts)) {
        const MetaIoError err = ctx.reader->BeginContainer();
        if (canSkipOptionalRead(err, opts)) {
            LogWarn("Skipping optional array field");
            return -1;
        }
        ensure(err);
        int32_t n = 0;
        ensure(ctx.reader->GetContainerSize(n));
        return n;
    }
    if (ctx.CanWriteField(opts)) {
        if (count > static_cast<size_t>(INT32_MAX)) {
            throw std::length_error("List too long to write");
        }
        const auto n = static_cast<int32_t>(count);
        ensure(ctx.writer->BeginContainer(n));
        return n;
    }
    return -1;
}

void Meta::SyncEndList(const MetaSyncContext& ctx) {
    if (ctx.is_read) {
        ensure(ctx.reader->EndContainer());
    } else {
        ensure(ctx.writer->EndContainer());
    }
}

MetaIoError Meta::checkRead(MetaIoError err, MetaSyncFieldOpts opts) {
    if (err != MetaIoError::NONE && HasFlag(opts, MetaSyncFieldOpts::SKIP_OPTIONAL)) {
        LogWarn("Skipping optional field");
        return MetaIoError::NONE;
    }
    return err;
}

bool Meta::SameRecord(const IMetaStruct* a, const IMetaStruct* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    if (a == b) {
        return true;
    }
    if (a->CLASS_ID() != b->CLASS_ID()) {
        return false;
    }
    auto bytes = [](const IMetaStruct& record) {
        MemoryStream stream;
        MsgPackDataWriter writer(stream);
        const MetaSyncContext ctx = MetaSyncContext::NewForWrite(writer);
        ensure(writer.BeginContainer(record.getFieldsCount()));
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

}  // namespace metagen
