#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "game/meta/IMetaStruct.h"
#include "game/meta/MetaClone.h"
#include "game/meta/MetaIoError.h"
#include "game/meta/MetaSyncContext.h"

namespace metagen {

template <class T>
concept MetaRecord = std::derived_from<T, IMetaStruct>;

template <class T>
concept MetaEnum = std::is_enum_v<T>;

// Raised when a polymorphic list meets a record of a class outside the list's element class.
class MetaCastError : public std::bad_cast {
public:
    const char* what() const noexcept override { return "Polymorphic record of a wrong class"; }
};

// The sync operations shared by every record. One set of calls serves reading and writing:
// the context decides the direction, and every failure ends the pass with a MetaException
// (SyncSafe turns that back into a code at the outer boundary).
class Meta {
public:
    using LogCb = std::function<void(const std::string&)>;
    static void DefaultLog(const std::string&) {}

    static inline LogCb LogError = &DefaultLog;
    static inline LogCb LogWarn = &DefaultLog;
    static inline LogCb LogDebug = &DefaultLog;
    // Carrier of enum lists during a sync; one per thread, so passes on two threads never
    // share it.
    static inline thread_local std::vector<int32_t> tmp_enums_list;

    static constexpr MetaSyncFieldOpts kNone = MetaSyncFieldOpts::NONE;

    // The scalar fields. A MessagePack reader or writer is called directly (AsMsgPack), so
    // that a whole record pass inlines; any other goes through its interface.
    [[gnu::always_inline]] static void Sync(const MetaSyncContext& ctx, std::string& v,
                                            MetaSyncFieldOpts opts = kNone) {
        if (ctx.CanReadField(opts)) {
            MsgPackDataReader* r = ctx.reader->AsMsgPack();
            ensure(checkRead(r != nullptr ? r->ReadString(v) : ctx.reader->ReadString(v), opts));
        } else if (ctx.CanWriteField(opts)) {
            MsgPackDataWriter* w = ctx.writer->AsMsgPack();
            ensure(w != nullptr ? w->WriteString(v) : ctx.writer->WriteString(v));
        }
    }
    [[gnu::always_inline]] static void Sync(const MetaSyncContext& ctx, int32_t& v,
                                            MetaSyncFieldOpts opts = kNone) {
        if (ctx.CanReadField(opts)) {
            MsgPackDataReader* r = ctx.reader->AsMsgPack();
            ensure(checkRead(r != nullptr ? r->ReadI32(v) : ctx.reader->ReadI32(v), opts));
        } else if (ctx.CanWriteField(opts)) {
            MsgPackDataWriter* w = ctx.writer->AsMsgPack();
            ensure(w != nullptr ? w->WriteI32(v) : ctx.writer->WriteI32(v));
        }
    }
    [[gnu::always_inline]] static void Sync(const MetaSyncContext& ctx, uint32_t& v,
                                            MetaSyncFieldOpts opts = kNone) {
        if (ctx.CanReadField(opts)) {
            MsgPackDataReader* r = ctx.reader->AsMsgPack();
            ensure(checkRead(r != nullptr ? r->ReadU32(v) : ctx.reader->ReadU32(v), opts));
        } else if (ctx.CanWriteField(opts)) {
            MsgPackDataWriter* w = ctx.writer->AsMsgPack();
            ensure(w != nullptr ? w->WriteU32(v) : ctx.writer->WriteU32(v));
        }
    }
    [[gnu::always_inline]] static void Sync(const MetaSyncContext& ctx, bool& v,
                                            MetaSyncFieldOpts opts = kNone) {
        if (ctx.CanReadField(opts)) {
            MsgPackDataReader* r = ctx.reader->AsMsgPack();
            ensure(checkRead(r != nullptr ? r->ReadBool(v) : ctx.reader->ReadBool(v), opts));
        } else if (ctx.CanWriteField(opts)) {
            MsgPackDataWriter* w = ctx.writer->AsMsgPack();
            ensure(w != nullptr ? w->WriteBool(v) : ctx.writer->WriteBool(v));
        }
    }
    [[gnu::always_inline]] static void Sync(const MetaSyncContext& ctx, float& v,
                                            MetaSyncFieldOpts opts = kNone) {
        if (ctx.CanReadField(opts)) {
            MsgPackDataReader* r = ctx.reader->AsMsgPack();
            ensure(checkRead(r != nullptr ? r->ReadFloat(v) : ctx.reader->ReadFloat(v), opts));
        } else if (ctx.CanWriteField(opts)) {
            MsgPackDataWriter* w = ctx.writer->AsMsgPack();
            ensure(w != nullptr ? w->WriteFloat(v) : ctx.writer->WriteFloat(v));
        }
    }

    // An enum field travels as its number.
    template <MetaEnum E>
    static void Sync(const MetaSyncContext& ctx, E& v, MetaSyncFieldOpts opts = kNone) {
        auto number = static_cast<int32_t>(v);
        Sync(ctx, number, opts);
        if (ctx.is_read) {
            v = static_cast<E>(number);
        }
    }

    static void Sync(const MetaSyncContext& ctx, std::vector<int32_t>& v,
                     MetaSyncFieldOpts opts = kNone) {
        SyncNumberList(ctx, v, opts);
    }
    static void Sync(const MetaSyncContext& ctx, std::vector<uint32_t>& v,
                     MetaSyncFieldOpts opts = kNone) {
        SyncNumberList(ctx, v, opts);
    }

    // A nested record of a fixed class: one container of its fields.
    template <MetaRecord T>
    static void Sync(const MetaSyncContext& ctx, T& v, MetaSyncFieldOpts opts = kNone) {
        if (ctx.CanReadField(opts)) {
            const MetaIoError err = BeginRead(ctx);
            if (canSkipOptionalRead(err, opts)) {
                LogWarn("Skipping optional struct field");
                return;
            }
            ensure(err);
            v.reset();
            v.syncFields(ctx);
            ensure(EndRead(ctx));
        } else if (ctx.CanWriteField(opts)) {
            ensure(BeginWrite(ctx, getWriteFieldsCount(ctx, v)));
            v.syncFields(ctx);
            ensure(EndWrite(ctx));
        }
    }

    // A list of records of a fixed class.
    template <MetaRecord T>
    static void Sync(const MetaSyncContext& ctx, std::vector<T>& v,
                     MetaSyncFieldOpts opts = kNone) {
        const int32_t n = SyncBeginList(ctx, v, opts);
        if (n == -1) {
            return;
        }
        if (ctx.is_read) {
            v.clear();
            for (int32_t i = 0; i < n; ++i) {
                // Appended only once read: a failure leaves the list with the elements before.
                T item;
                Sync(ctx, item, opts);
                v.push_back(std::move(item));
            }
        } else {
            for (int32_t i = 0; i < n; ++i) {
                Sync(ctx, v[static_cast<size_t>(i)], opts);
            }
        }
        SyncEndList(ctx);
    }

    // A list of enum values, carried through tmp_enums_list as numbers.
    template <MetaEnum E>
    static void SyncEnumList(const MetaSyncContext& ctx, std::vector<E>& v,
                             MetaSyncFieldOpts opts = kNone) {
        tmp_enums_list.clear();
        if (!ctx.is_read) {
            for (const E e : v) {
                tmp_enums_list.push_back(static_cast<int32_t>(e));
            }
        }
        Sync(ctx, tmp_enums_list, opts);
        if (ctx.is_read) {
            for (const int32_t number : tmp_enums_list) {
                v.push_back(static_cast<E>(number));
            }
        }
    }

    // A polymorphic record: a container of its class id and then its fields. Returns the
    // record read, or v itself when writing or skipping.
    static std::unique_ptr<IMetaStruct> SyncGeneric(const MetaSyncContext& ctx,
                                                    std::unique_ptr<IMetaStruct> v,
                                                    MetaSyncFieldOpts opts = kNone);

    // A polymorphic field whose classes derive from T. The field keeps its record until a read
    // has produced the new one, so a failed pass in either direction leaves it in place.
    template <MetaRecord T>
    static void SyncGeneric(const MetaSyncContext& ctx, std::unique_ptr<T>& field,
                            MetaSyncFieldOpts opts = kNone) {
        if (HasFlag(opts, MetaSyncFieldOpts::SKIP_NOT_IN_MASK)) {
            return;
        }
        if (!ctx.is_read) {
            WriteGeneric(ctx, field.get());
            return;
        }
        field = CastTo<T>(ReadGeneric(ctx));
    }

    // A list of polymorphic records whose classes derive from T.
    template <MetaRecord T>
    static void SyncGeneric(const MetaSyncContext& ctx, std::vector<std::unique_ptr<T>>& v,
                            MetaSyncFieldOpts opts = kNone) {
        const int32_t n = SyncBeginList(ctx, v, opts);
        if (n == -1) {
            return;
        }
        for (int32_t i = 0; i < n; ++i) {
            if (ctx.is_read) {
                v.push_back(CastTo<T>(ReadGeneric(ctx)));
            } else {
                WriteGeneric(ctx, v[static_cast<size_t>(i)].get());
            }
        }
        SyncEndList(ctx);
    }

    // Sync of a nested record with every failure turned into a code.
    template <MetaRecord T>
    static MetaIoError SyncSafe(const MetaSyncContext& ctx, T& v, MetaSyncFieldOpts opts = kNone) {
        try {
            Sync(ctx, v, opts);
            return MetaIoError::NONE;
        } catch (const MetaException& e) {
            return ReportFailure(e, e.err);
        } catch (const std::exception& e) {
            return ReportFailure(e, MetaIoError::GENERIC);
        } catch (...) {
            return ReportFailure(MetaIoError::GENERIC);
        }
    }

    // Opens a list container: the element count, or -1 when the list is skipped.
    static int32_t SyncBeginListGetSize(const MetaSyncContext& ctx, size_t count,
                                        MetaSyncFieldOpts opts);

    template <class T>
    static int32_t SyncBeginList(const MetaSyncContext& ctx, std::vector<T>& v,
                                 MetaSyncFieldOpts& opts) {
        const int32_t n = SyncBeginListGetSize(ctx, v.size(), opts);
        if (n != -1) {
            if (ctx.is_read) {
                // The count comes from outside data: reserve what it claims only up to a bound,
                // growth past it is paid for by elements that really arrive.
                v.reserve(std::min<size_t>(static_cast<size_t>(n), kMaxListReserve));
            }
            opts = opts & ~(MetaSyncFieldOpts::SKIP_NOT_IN_MASK | MetaSyncFieldOpts::SKIP_OPTIONAL);
        }
        return n;
    }

    static void SyncEndList(const MetaSyncContext& ctx) {
        ensure(ctx.is_read ? EndRead(ctx) : EndWrite(ctx));
    }

    static int32_t getWriteFieldsCount(const MetaSyncContext& ctx, const IMetaStruct& v) {
        return ctx.IsMaskUsed() ? v.getWritableFieldsCount() : v.getFieldsCount();
    }
    // The same for a record of a known class: a final one answers without a virtual call.
    template <MetaRecord T>
    static int32_t getWriteFieldsCount(const MetaSyncContext& ctx, const T& v) {
        return ctx.IsMaskUsed() ? v.getWritableFieldsCount() : v.getFieldsCount();
    }

    // Writes src to memory and returns a read pass over those bytes.
    template <MetaRecord T>
    static MetaClone PrepareForClone(const T& src) {
        MetaClone clone = MetaClone::Create();
        // A write pass only reads the record; syncFields serves both directions, hence
        // the cast.
        Sync(clone.ctx, const_cast<T&>(src), kNone);
        clone.Rewind();
        return clone;
    }

    template <class T>
    static void ClearList(std::vector<T>& v) {
        v.clear();
    }
    template <MetaRecord T>
    static void Reset(T& v) {
        v.reset();
    }
    template <MetaRecord T>
    static void Reset(std::unique_ptr<T>& v) {
        if (!v) {
            v = std::make_unique<T>();
        }
        v->reset();
    }

    // Deep equality of polymorphic records: same class and the same bytes when written.
    static bool SameRecord(const IMetaStruct* a, const IMetaStruct* b);
    template <MetaRecord T>
    static bool SameRecords(const std::vector<std::unique_ptr<T>>& a,
                            const std::vector<std::unique_ptr<T>>& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (!SameRecord(a[i].get(), b[i].get())) {
                return false;
            }
        }
        return true;
    }

    [[gnu::always_inline]] static void ensure(MetaIoError err) {
        if (err != MetaIoError::NONE) [[unlikely]] {
            Raise(err);
        }
    }
    [[gnu::always_inline]] static MetaIoError checkRead(MetaIoError err, MetaSyncFieldOpts opts) {
        if (err != MetaIoError::NONE && HasFlag(opts, MetaSyncFieldOpts::SKIP_OPTIONAL))
            [[unlikely]] {
            return ForgiveOptional();
        }
        return err;
    }
    static bool canSkipOptionalRead(MetaIoError err, MetaSyncFieldOpts opts) {
        return err != MetaIoError::NONE && HasFlag(opts, MetaSyncFieldOpts::SKIP_OPTIONAL);
    }

    static constexpr size_t kMaxListReserve = 4096;

private:
    template <class T>
    static void SyncNumberList(const MetaSyncContext& ctx, std::vector<T>& v,
                               MetaSyncFieldOpts opts) {
        const int32_t n = SyncBeginList(ctx, v, opts);
        if (n == -1) {
            return;
        }
        // The elements are synced with no options, so over MessagePack each one is exactly
        // one read or write: the whole run goes to the reader or writer at once, which stops
        // at the first failing element as the single calls would.
        if (ctx.is_read) {
            if (MsgPackDataReader* r = ctx.reader->AsMsgPack()) {
                ensure(r->ReadNumbers(n, v));
            } else {
                for (int32_t i = 0; i < n; ++i) {
                    T item{};
                    Sync(ctx, item, opts);
                    v.push_back(item);
                }
            }
        } else {
            if (MsgPackDataWriter* w = ctx.writer->AsMsgPack()) {
                ensure(WriteNumbers(*w, std::span<const T>(v.data(), static_cast<size_t>(n))));
            } else {
                for (int32_t i = 0; i < n; ++i) {
                    Sync(ctx, v[static_cast<size_t>(i)], opts);
                }
            }
        }
        SyncEndList(ctx);
    }
    static MetaIoError WriteNumbers(MsgPackDataWriter& w, std::span<const int32_t> v) {
        return w.WriteI32Run(v);
    }
    static MetaIoError WriteNumbers(MsgPackDataWriter& w, std::span<const uint32_t> v) {
        return w.WriteU32Run(v);
    }

    [[gnu::always_inline]] static MetaIoError BeginRead(const MetaSyncContext& ctx) {
        MsgPackDataReader* r = ctx.reader->AsMsgPack();
        return r != nullptr ? r->BeginContainer() : ctx.reader->BeginContainer();
    }
    [[gnu::always_inline]] static MetaIoError EndRead(const MetaSyncContext& ctx) {
        MsgPackDataReader* r = ctx.reader->AsMsgPack();
        return r != nullptr ? r->EndContainer() : ctx.reader->EndContainer();
    }
    [[gnu::always_inline]] static MetaIoError BeginWrite(const MetaSyncContext& ctx, int32_t n) {
        MsgPackDataWriter* w = ctx.writer->AsMsgPack();
        return w != nullptr ? w->BeginContainer(n) : ctx.writer->BeginContainer(n);
    }
    [[gnu::always_inline]] static MetaIoError EndWrite(const MetaSyncContext& ctx) {
        MsgPackDataWriter* w = ctx.writer->AsMsgPack();
        return w != nullptr ? w->EndContainer() : ctx.writer->EndContainer();
    }

    // The two directions of a polymorphic record: a container of its class id and its fields.
    static void WriteGeneric(const MetaSyncContext& ctx, IMetaStruct* v);
    static std::unique_ptr<IMetaStruct> ReadGeneric(const MetaSyncContext& ctx);

    [[noreturn]] static void Raise(MetaIoError err);
    static MetaIoError ForgiveOptional();

    template <MetaRecord T>
    static std::unique_ptr<T> CastTo(std::unique_ptr<IMetaStruct> r) {
        if (!r) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, IMetaStruct>) {
            return r;
        } else {
            T* typed = dynamic_cast<T*>(r.get());
            if (typed == nullptr) {
                throw MetaCastError();
            }
            r.release();
            return std::unique_ptr<T>(typed);
        }
    }

    static MetaIoError ReportFailure(const std::exception& e, MetaIoError code);
    // A thrown value that is no std::exception carries no message of its own.
    static MetaIoError ReportFailure(MetaIoError code);
};

}  // namespace metagen
