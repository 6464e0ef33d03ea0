/*
 * Checks how records are written to MessagePack and read back, mostly against bytes spelled out by
 * hand. The record types here list their fields in syncFields, which serves both directions, and
 * announce how many there are through the count methods. Write and Read run one pass over a memory
 * stream, and Factory turns class ids into objects when a polymorphic field is read. Other tests
 * feed in damaged bytes or miscounted records and check the error code, the log lines and what the
 * record still holds afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/meta/MemoryStream.h"
#include "game/meta/Meta.h"
#include "game/meta/MsgPackDataReader.h"
#include "game/meta/MsgPackDataWriter.h"
#include "tests/game/meta/Bytes.h"
#include "tests/game/meta/LogCapture.h"

namespace {

using metagen::IMetaStruct;
using metagen::Meta;
using metagen::MetaIoError;
using metagen::MetaSyncContext;
using metagen::MetaSyncFieldOpts;
using metatest::B;
using metatest::Bytes;
using metatest::Hex;

// Blue has a gap before it so that its number differs from its position: it must travel as 7, not
// as 2.
enum class Colour : int32_t { Red = 0, Green = 1, Blue = 7 };

// Three fields: an int, a string and a float.
struct Point : metagen::BaseMetaStruct {
    // As a value in the stream this id takes five bytes, CE 00 AB CD EF, which several tests
    // search for.
    static constexpr uint32_t kClassId = 0x0ABCDEF;
    int32_t a = 0;
    std::string b;
    float c = 0;

    uint32_t CLASS_ID() const override { return kClassId; }
    int32_t getFieldsCount() const override { return 3; }
    int32_t getWritableFieldsCount() const override { return 3; }
    // The order of these calls is the order in the data, for reading as well as writing, and their
    // number must match the count announced above. A new field needs a change in both places and
    // in reset.
    void syncFields(const MetaSyncContext& ctx) override {
        Meta::Sync(ctx, a);
        Meta::Sync(ctx, b);
        Meta::Sync(ctx, c);
    }
    void reset() override {
        a = 0;
        b = "";
        c = 0;
    }
};

// A Point with one more field, to travel as a polymorphic record.
struct NamedPoint : Point {
    static constexpr uint32_t kClassId = 0x0123456;
    bool flag = false;

    uint32_t CLASS_ID() const override { return kClassId; }
    int32_t getFieldsCount() const override { return 4; }
    int32_t getWritableFieldsCount() const override { return 4; }
    void syncFields(const MetaSyncContext& ctx) override {
        // The base fields go first, so the data starts like that of a Point and the flag follows
        // as the fourth entry.
        Point::syncFields(ctx);
        Meta::Sync(ctx, flag);
    }
    void reset() override {
        Point::reset();
        flag = false;
    }
};

// A record of no Point class, for cast failures.
struct Other : metagen::BaseMetaStruct {
    static constexpr uint32_t kClassId = 0x0FEDCBA;
    uint32_t CLASS_ID() const override { return kClassId; }
};

// Reading a polymorphic field calls this with the id found in the data. The nullptr for an unknown
// id makes the read fail with TYPE_DONT_MATCH.
std::unique_ptr<IMetaStruct> Factory(uint32_t id) {
    switch (id) {
        case Point::kClassId:
            return std::make_unique<Point>();
        case NamedPoint::kClassId:
            return std::make_unique<NamedPoint>();
        case Other::kClassId:
            return std::make_unique<Other>();
        default:
            return nullptr;
    }
}

// One record with a field of each kind that the round trip covers. Several tests rely on the
// order: id, on and colour come first at known offsets, and anys comes last, so the data can be
// cut or replaced there.
struct Everything : metagen::BaseMetaStruct {
    uint32_t id = 0;
    bool on = false;
    Colour colour = Colour::Green;
    std::vector<Colour> colours;
    std::vector<int32_t> ints;
    std::vector<uint32_t> uints;
    Point point;
    std::vector<Point> points;
    // The field starts with a plain Point, so a default record can be written without filling it
    // first.
    std::unique_ptr<Point> any = std::make_unique<Point>();
    std::vector<std::unique_ptr<Point>> anys;

    int32_t getFieldsCount() const override { return 10; }
    int32_t getWritableFieldsCount() const override { return 10; }
    void syncFields(const MetaSyncContext& ctx) override {
        Meta::Sync(ctx, id);
        Meta::Sync(ctx, on);
        Meta::Sync(ctx, colour);
        Meta::SyncEnumList(ctx, colours);
        Meta::Sync(ctx, ints);
        Meta::Sync(ctx, uints);
        Meta::Sync(ctx, point);
        Meta::Sync(ctx, points);
        // SyncGeneric puts the class id in front of the fields, so a NamedPoint held through a
        // Point pointer comes back as a NamedPoint. The plain Sync calls above write no id, since
        // the type is fixed by the declaration.
        Meta::SyncGeneric(ctx, any);
        Meta::SyncGeneric(ctx, anys);
    }
    void reset() override {
        id = 0;
        on = false;
        colour = Colour::Green;
        Meta::ClearList(colours);
        Meta::ClearList(ints);
        Meta::ClearList(uints);
        Meta::Reset(point);
        Meta::ClearList(points);
        Meta::Reset(any);
        Meta::ClearList(anys);
    }
};

// This uses plain Sync and hands back no error code, so tests that expect a write to fail call
// SyncSafe themselves.
template <class T>
Bytes Write(T& record, metagen::MetaSyncContextOpts opts = metagen::MetaSyncContextOpts::NONE) {
    metagen::MemoryStream stream;
    metagen::MsgPackDataWriter writer(stream);
    Meta::Sync(MetaSyncContext::NewForWrite(writer, opts), record);
    return stream.ToArray();
}

// Returns the code of the pass, while the record keeps whatever was read before a failure. The
// factory is passed along for polymorphic fields.
template <class T>
MetaIoError Read(const Bytes& bytes, T& record) {
    metagen::MemoryStream stream(bytes);
    metagen::MsgPackDataReader reader(stream);
    return Meta::SyncSafe(MetaSyncContext::NewForRead(&Factory, reader), record);
}

TEST(Meta, ARecordOfEveryFieldKindSurvivesARoundTrip) {
    Everything in;
    in.id = 70000;
    in.on = true;
    in.colour = Colour::Blue;
    in.colours = {Colour::Blue, Colour::Red};
    in.ints = {-5, 300};
    in.uints = {1, 4000000000u};
    in.point.a = -40;
    in.point.b = "here";
    in.point.c = 2.5f;
    in.points.resize(2);
    in.points[1].b = "second";
    auto named = std::make_unique<NamedPoint>();
    named->flag = true;
    named->a = 3;
    in.any = std::move(named);
    in.anys.push_back(std::make_unique<Point>());
    in.anys.push_back(std::make_unique<NamedPoint>());

    const Bytes bytes = Write(in);
    Everything out;
    ASSERT_EQ(Read(bytes, out), MetaIoError::NONE);
    EXPECT_EQ(out.id, 70000u);
    EXPECT_TRUE(out.on);
    EXPECT_EQ(out.colour, Colour::Blue);
    EXPECT_EQ(out.colours, (std::vector<Colour>{Colour::Blue, Colour::Red}));
    EXPECT_EQ(out.ints, (std::vector<int32_t>{-5, 300}));
    EXPECT_EQ(out.uints, (std::vector<uint32_t>{1, 4000000000u}));
    EXPECT_EQ(out.point.a, -40);
    EXPECT_EQ(out.point.b, "here");
    EXPECT_EQ(out.point.c, 2.5f);
    ASSERT_EQ(out.points.size(), 2u);
    EXPECT_EQ(out.points[1].b, "second");
    auto* any = dynamic_cast<NamedPoint*>(out.any.get());
    ASSERT_NE(any, nullptr);
    EXPECT_TRUE(any->flag);
    EXPECT_EQ(any->a, 3);
    ASSERT_EQ(out.anys.size(), 2u);
    EXPECT_EQ(out.anys[0]->CLASS_ID(), Point::kClassId);
    EXPECT_EQ(out.anys[1]->CLASS_ID(), NamedPoint::kClassId);
    // Writing the result again and comparing the bytes also covers what is not checked one by one
    // above, such as the contents of anys.
    EXPECT_EQ(Hex(Write(out)), Hex(bytes));
    // Enums travel as their numbers: Blue is 7, the list is [7, 0].
    EXPECT_EQ(Hex(Bytes(bytes.begin() + 1, bytes.begin() + 7)), "CE 00 01 11 70 C3");
    // Offset 7 comes after the container byte, the five bytes of 70000 (CE and 0x00011170) and the
    // one byte of the bool. There 07 is the colour and 92 opens the list of two.
    EXPECT_EQ(Hex(Bytes(bytes.begin() + 7, bytes.begin() + 11)), "07 92 07 00");
}

TEST(Meta, ReadingReplacesWhatTheRecordHeldBefore) {
    Everything source;
    source.ints = {1, 2};
    const Bytes bytes = Write(source);
    Everything target;
    // The target holds more entries than the source in both lists, so a read that appended or
    // overwrote in place would leave some of them behind.
    target.ints = {9, 9, 9};
    target.points.resize(3);
    ASSERT_EQ(Read(bytes, target), MetaIoError::NONE);
    EXPECT_EQ(target.ints, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(target.points.empty());
}

TEST(Meta, ExtraTrailingEntriesAreSkippedAndTheReaderEndsAfterTheContainer) {
    // Point has three fields; the container holds five, then a value follows.
    const Bytes bytes = B({0x95, 0x05, 0xA1, 'p', 0x01, 0x92, 0x01, 0x02, 0xA1, 'x', 0x2A});
    metagen::MemoryStream stream(bytes);
    metagen::MsgPackDataReader reader(stream);
    Point p;
    ASSERT_EQ(Meta::SyncSafe(MetaSyncContext::NewForRead(&Factory, reader), p), MetaIoError::NONE);
    EXPECT_EQ(p.a, 5);
    EXPECT_EQ(p.b, "p");
    // The float was sent as the integer 1, which the reader accepts for a float field.
    EXPECT_EQ(p.c, 1.0f);
    // Closing the container must step over the nested list 92 01 02 as one entry and the string A1
    // 'x' as another. The next value is then 0x2A, which is 42.
    uint32_t after = 0;
    ASSERT_EQ(reader.ReadU32(after), MetaIoError::NONE);
    EXPECT_EQ(after, 42u);
}

TEST(Meta, AMissingFieldFailsWithDataMissing) {
    Point p;
    // 0x92 announces two entries, the number 5 and an empty string, so nothing is left for the
    // float.
    EXPECT_EQ(Read(B({0x92, 0x05, 0xA0}), p), MetaIoError::DATA_MISSING);
    // The number behind the code is pinned too, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(Read(B({0x92, 0x05, 0xA0}), p)), 7);
    EXPECT_EQ(p.a, 5);  // left partly read
}

TEST(Meta, APolymorphicRecordOfAnUnknownClassFailsAfterLoggingTheId) {
    metatest::LogCapture log;
    Everything e;
    Bytes bytes = Write(e);
    // The any field: 94 <class id> ...; put class id 0 in place of Point's.
    const Bytes point_id = B({0xCE, 0x00, 0xAB, 0xCD, 0xEF});
    // The id occurs once in a default record: the field point is written without one, and anys is
    // empty.
    auto at = std::search(bytes.begin(), bytes.end(), point_id.begin(), point_id.end());
    ASSERT_NE(at, bytes.end());
    Bytes zero_id(bytes.begin(), at);
    zero_id.push_back(0x00);
    // Skipping five bytes drops the CE marker and the four id bytes, which the single byte 00
    // replaces. The entry count stays right, so only the id is wrong.
    zero_id.insert(zero_id.end(), at + 5, bytes.end());
    EXPECT_EQ(Read(zero_id, e), MetaIoError::TYPE_DONT_MATCH);
    ASSERT_FALSE(log.errors.empty());
    EXPECT_EQ(log.errors[0], "Could not create struct: 0");
}

TEST(Meta, APolymorphicRecordIsWrittenWithItsClassIdFirst) {
    Everything e;
    e.any->a = 1;
    const Bytes bytes = Write(e);
    // 0x94 counts four entries, the id and the three fields: 01 is a, A0 the empty string and CA
    // with four zero bytes the float.
    const Bytes expected = B({0x94, 0xCE, 0x00, 0xAB, 0xCD, 0xEF, 0x01, 0xA0, 0xCA, 0, 0, 0, 0});
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), expected.begin(), expected.end()),
              bytes.end());
}

TEST(Meta, AnEmptyListIsAContainerOfNoEntries) {
    Everything e;
    // In the expected bytes 9A opens a container of ten, 00 is the id, C2 is false and 01 is
    // Green.
    const Bytes bytes = Write(e);
    // id, on, colour, then colours, ints and uints as empty containers.
    EXPECT_EQ(Hex(Bytes(bytes.begin(), bytes.begin() + 7)), "9A 00 C2 01 90 90 90");
    EXPECT_EQ(Hex(Bytes(bytes.end() - 1, bytes.end())), "90");
}

TEST(Meta, APolymorphicListRejectsAClassOutsideItsElementClass) {
    metatest::LogCapture log;
    Everything e;
    e.anys.push_back(std::make_unique<Point>());
    Bytes bytes = Write(e);
    const Bytes point = B({0x94, 0xCE, 0x00, 0xAB, 0xCD, 0xEF, 0x00, 0xA0, 0xCA, 0, 0, 0, 0});
    // The search runs from the end because the field any writes the same bytes earlier. The last
    // match is the element of anys.
    auto at = std::find_end(bytes.begin(), bytes.end(), point.begin(), point.end());
    ASSERT_NE(at, bytes.end());
    // Everything from the match on can be dropped, since the single element of anys is the last
    // thing in the record.
    Bytes other(bytes.begin(), at);
    // These bytes are an Other: a container with one entry, its class id. Factory can create it,
    // so the failure comes from the cast to Point and not from an unknown id.
    for (const int b : {0x91, 0xCE, 0x00, 0xFE, 0xDC, 0xBA}) {
        other.push_back(static_cast<uint8_t>(b));
    }
    EXPECT_EQ(Read(other, e), MetaIoError::GENERIC);
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(Meta, FormatErrorsOfTheReaderBecomeGeneric) {
    Point p;
    EXPECT_EQ(Read(B({0x93, 0xD9, 0x01, 'a', 0x00, 0x00}), p), MetaIoError::GENERIC);
    // CA promises four bytes of float, but the data ends after two.
    EXPECT_EQ(Read(B({0x93, 0x00, 0xA0, 0xCA, 0x3F, 0x80}), p), MetaIoError::GENERIC);
}

// Writes one field more or fewer than it announces.
struct Miscounted : metagen::BaseMetaStruct {
    // The header carries announced, while syncFields puts out written values. The defaults give a
    // container of one with two values, which is one too many.
    int32_t announced = 1;
    int32_t written = 2;
    int32_t getFieldsCount() const override { return announced; }
    int32_t getWritableFieldsCount() const override { return announced; }
    void syncFields(const MetaSyncContext& ctx) override {
        for (int32_t i = 0; i < written; ++i) {
            int32_t v = i;
            Meta::Sync(ctx, v);
        }
    }
};

TEST(Meta, WriterCountingErrorsEndThePassWithTheirCode) {
    metagen::MemoryStream stream;
    metagen::MsgPackDataWriter writer(stream);
    Miscounted more;
    EXPECT_EQ(Meta::SyncSafe(MetaSyncContext::NewForWrite(writer), more),
              MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
    // The pass before stopped inside a container, so the writer is reset before it is used again.
    writer.reset(stream);
    Miscounted fewer;
    // Three are announced and two written, so the error appears when the container is closed.
    fewer.announced = 3;
    EXPECT_EQ(Meta::SyncSafe(MetaSyncContext::NewForWrite(writer), fewer),
              MetaIoError::HAS_LEFT_SPACE);
}

TEST(Meta, ARecordListKeepsOnlyTheElementsReadBeforeAFailure) {
    struct Points : metagen::BaseMetaStruct {
        std::vector<Point> list;
        int32_t getFieldsCount() const override { return 1; }
        int32_t getWritableFieldsCount() const override { return 1; }
        void syncFields(const MetaSyncContext& ctx) override { Meta::Sync(ctx, list); }
        void reset() override { Meta::ClearList(list); }
    };
    Points p;
    // Two points; the second lacks its float.
    EXPECT_EQ(Read(B({0x91, 0x92, 0x93, 0x01, 0xA0, 0x00, 0x92, 0x02, 0xA0}), p),
              MetaIoError::DATA_MISSING);
    // The first point, 93 01 A0 00, is complete. The second, 92 02 A0, has two entries and fails
    // at its float, so it is dropped although its number was already read.
    ASSERT_EQ(p.list.size(), 1u);
    EXPECT_EQ(p.list[0].a, 1);
}

// A Point that announces one field fewer than it writes.
struct ShortPoint : Point {
    // The inherited syncFields still writes three fields, so the last one finds the container
    // full.
    int32_t getFieldsCount() const override { return 2; }
    int32_t getWritableFieldsCount() const override { return 2; }
};

TEST(Meta, AFailedPassLeavesPolymorphicFieldsInPlace) {
    metagen::MemoryStream stream;
    metagen::MsgPackDataWriter writer(stream);
    Everything single;
    single.any = std::make_unique<ShortPoint>();
    // The raw address is kept to show that the record still owns the very same object after the
    // failure, not a new one with equal contents.
    const Point* any = single.any.get();
    EXPECT_EQ(Meta::SyncSafe(MetaSyncContext::NewForWrite(writer), single),
              MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
    EXPECT_EQ(single.any.get(), any);

    writer.reset(stream);
    Everything listed;
    listed.anys.push_back(std::make_unique<Point>());
    // The element that fails is the second, so the first has already been written when the pass
    // ends, and both must still be in the list.
    listed.anys.push_back(std::make_unique<ShortPoint>());
    const Point* first = listed.anys[0].get();
    const Point* second = listed.anys[1].get();
    EXPECT_EQ(Meta::SyncSafe(MetaSyncContext::NewForWrite(writer), listed),
              MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
    ASSERT_EQ(listed.anys.size(), 2u);
    EXPECT_EQ(listed.anys[0].get(), first);
    EXPECT_EQ(listed.anys[1].get(), second);

    // A read that fails inside the polymorphic field leaves the record reset put there.
    Everything read;
    Bytes bytes = Write(read);
    const Bytes point_id = B({0xCE, 0x00, 0xAB, 0xCD, 0xEF});
    auto at = std::search(bytes.begin(), bytes.end(), point_id.begin(), point_id.end());
    ASSERT_NE(at, bytes.end());
    *at = 0xC0;  // nil where the class id is
    EXPECT_EQ(Read(bytes, read), MetaIoError::TYPE_DONT_MATCH);
    ASSERT_NE(read.any, nullptr);
    EXPECT_EQ(read.any->CLASS_ID(), Point::kClassId);
}

// Throws something that is no standard exception.
struct Thrower : metagen::BaseMetaStruct {
    // An int is thrown because a handler for std::exception alone would let it through.
    void syncFields(const MetaSyncContext&) override { throw 42; }
};

TEST(Meta, SyncSafeTurnsAnyOtherFailureIntoGeneric) {
    metatest::LogCapture log;
    Thrower t;
    EXPECT_EQ(Read(B({0x90}), t), MetaIoError::GENERIC);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("GENERIC"), std::string::npos);
}

TEST(Meta, DefaultCallbacksLogNothingAndAssignedOnesGetOneLinePerFailure) {
    Point p;
    // Output is captured around the two failing reads to show that the default callbacks print
    // nothing to either stream.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Read(B({0x91, 0x01}), p), MetaIoError::DATA_MISSING);
    // The nil C0 stands where the int is expected, which is a wrong type and not missing data.
    EXPECT_EQ(Read(B({0x93, 0xC0, 0xA0, 0x00}), p), MetaIoError::TYPE_DONT_MATCH);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    metatest::LogCapture log;
    EXPECT_EQ(Read(B({0x91, 0x01}), p), MetaIoError::DATA_MISSING);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("DATA_MISSING"), std::string::npos);
    // With no line break inside the message, a failure is one entry for a callback that writes
    // line by line.
    EXPECT_EQ(log.errors[0].find('\n'), std::string::npos);
}

// Every field optional: what the data lacks keeps its value.
struct Optional : metagen::BaseMetaStruct {
    int32_t n = 11;
    std::vector<uint32_t> list{1};
    Point point;
    int32_t getFieldsCount() const override { return 3; }
    int32_t getWritableFieldsCount() const override { return 3; }
    void syncFields(const MetaSyncContext& ctx) override {
        Meta::Sync(ctx, n, MetaSyncFieldOpts::SKIP_OPTIONAL);
        Meta::Sync(ctx, list, MetaSyncFieldOpts::SKIP_OPTIONAL);
        Meta::Sync(ctx, point, MetaSyncFieldOpts::SKIP_OPTIONAL);
    }
};

TEST(Meta, OptionalFieldsForgiveFailedReadsWithAWarning) {
    metatest::LogCapture log;
    Optional o;
    o.point.a = 4;
    // n is nil, list is a number, point is a bool: all three forgiven. A failed container
    // read does not use up its entry, so the close skips two more values (the trailing 0s).
    EXPECT_EQ(Read(B({0x93, 0xC0, 0x05, 0xC3, 0x00, 0x00}), o), MetaIoError::NONE);
    EXPECT_EQ(o.n, 0);  // what the failed read left
    // The list and the point already fail when their container is opened, before their contents
    // are touched, so both keep what they had.
    EXPECT_EQ(o.list, std::vector<uint32_t>{1});
    EXPECT_EQ(o.point.a, 4);
    EXPECT_EQ(log.warnings,
              (std::vector<std::string>{"Got type: Nil", "Skipping optional field",
                                        "Got type: PositiveFixNum", "Skipping optional array field",
                                        "Got type: True", "Skipping optional struct field"}));
}

// One field outside the mask, which is neither read nor written.
struct Masked : metagen::BaseMetaStruct {
    int32_t kept = 0;
    int32_t hidden = 5;
    int32_t getFieldsCount() const override { return 2; }
    // One less than the full count, because hidden is left out of a masked write. The header must
    // count the values that really follow.
    int32_t getWritableFieldsCount() const override { return 1; }
    void syncFields(const MetaSyncContext& ctx) override {
        Meta::Sync(ctx, kept);
        Meta::Sync(ctx, hidden, MetaSyncFieldOpts::SKIP_NOT_IN_MASK);
    }
};

TEST(Meta, MaskedWritesCountOnlyWritableFields) {
    Masked m;
    m.kept = 3;
    EXPECT_EQ(Hex(Write(m, metagen::MetaSyncContextOpts::USE_MASK)), "91 03");
    // Without the mask the container announces both fields but gets one.
    metagen::MemoryStream stream;
    metagen::MsgPackDataWriter writer(stream);
    // The hidden field is skipped without the mask as well, so the header says two, one value
    // follows and the close reports the gap.
    EXPECT_EQ(Meta::SyncSafe(MetaSyncContext::NewForWrite(writer), m), MetaIoError::HAS_LEFT_SPACE);
    Masked back;
    // A value other than the default of 5 shows that the read neither filled nor reset this field,
    // and that one entry is enough for a record that counts two fields.
    back.hidden = 9;
    ASSERT_EQ(Read(B({0x91, 0x03}), back), MetaIoError::NONE);
    EXPECT_EQ(back.kept, 3);
    EXPECT_EQ(back.hidden, 9);
}

TEST(Meta, PrepareForCloneGivesAReadPassOverTheWrittenRecord) {
    Point src;
    src.a = -7;
    src.b = "copy";
    metagen::MetaClone clone = Meta::PrepareForClone(src);
    ASSERT_TRUE(clone.ctx.is_read);
    Point copy;
    // These steps do by hand what a read pass over a record does: open the container, reset the
    // target, read the fields and close. The close also shows that no entry is missing.
    ASSERT_EQ(clone.ctx.reader->BeginContainer(), MetaIoError::NONE);
    copy.reset();
    copy.syncFields(clone.ctx);
    ASSERT_EQ(clone.ctx.reader->EndContainer(), MetaIoError::NONE);
    EXPECT_EQ(copy.a, -7);
    EXPECT_EQ(copy.b, "copy");
    // F9 is -7 in a single byte, A4 opens the four letters of "copy", and CA with four zero bytes
    // is the float that was never set.
    EXPECT_EQ(Hex(clone.stream->ToArray()), "93 F9 A4 63 6F 70 79 CA 00 00 00 00");
}

TEST(Meta, LongListsGrowPastTheReserveBound) {
    Everything e;
    // Three times the bound plus one cannot fit into a first reservation of that size, so reading
    // has to let the list grow.
    e.uints.assign(Meta::kMaxListReserve * 3 + 1, 7u);
    Everything back;
    ASSERT_EQ(Read(Write(e), back), MetaIoError::NONE);
    EXPECT_EQ(back.uints, e.uints);
}

TEST(Meta, ResetCreatesAnAbsentRecord) {
    std::unique_ptr<Point> p;
    Meta::Reset(p);
    ASSERT_NE(p, nullptr);
    p->a = 4;
    Point* same = p.get();
    // A record that is already there is cleared in place: the address stays the same and a goes
    // back to 0, so pointers to it remain valid.
    Meta::Reset(p);
    EXPECT_EQ(p.get(), same);
    EXPECT_EQ(p->a, 0);
}

TEST(Meta, SameRecordComparesClassAndContent) {
    Point a;
    NamedPoint b;
    // Both hold default values, so the difference in class alone must make them unequal.
    EXPECT_FALSE(Meta::SameRecord(&a, &b));
    Point c;
    EXPECT_TRUE(Meta::SameRecord(&a, &c));
    c.b = "x";
    EXPECT_FALSE(Meta::SameRecord(&a, &c));
    // Two absent records count as the same, while an absent and a present one do not.
    EXPECT_TRUE(Meta::SameRecord(nullptr, nullptr));
    EXPECT_FALSE(Meta::SameRecord(&a, nullptr));
}

}  // namespace

namespace {

// Number lists take a fast path in both directions; these pin it to what one value at a time
// would do.
struct Numbers : metagen::BaseMetaStruct {
    std::vector<int32_t> ints;
    int32_t getFieldsCount() const override { return 1; }
    int32_t getWritableFieldsCount() const override { return 1; }
    void syncFields(const MetaSyncContext& ctx) override { Meta::Sync(ctx, ints); }
    void reset() override { Meta::ClearList(ints); }
};

// [[v, v, ...]] with count positive fixints 1, the one at bad replaced by bad_bytes.
Bytes ListOfOnes(uint16_t count, size_t bad, const Bytes& bad_bytes, size_t present) {
    // 0x91 opens the record with its one field, and 0xDC opens a list whose length follows in two
    // bytes, high byte first: 300 is 01 2C. The length always comes from count, while present says
    // how many values really follow, so a smaller present gives data that ends too early. A bad
    // position at or beyond present replaces nothing.
    Bytes bytes = B({0x91, 0xDC, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)});
    for (size_t i = 0; i < present; ++i) {
        if (i == bad) {
            bytes.insert(bytes.end(), bad_bytes.begin(), bad_bytes.end());
        } else {
            bytes.push_back(0x01);
        }
    }
    return bytes;
}

TEST(Meta, LongNumberListsOfEveryFormRoundTrip) {
    Numbers in;
    // The values lie at and around the points where MessagePack changes to a longer form: -32
    // still fits in one byte, for example, and -33 needs two.
    const int32_t forms[] = {0,
                             127,
                             -1,
                             -32,
                             -33,
                             -128,
                             200,
                             -129,
                             40000,
                             -32768,
                             -40000,
                             1 << 30,
                             std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max()};
    // With 14 forms, 700 values go through the table 50 times, so short and long encodings
    // alternate all along the run.
    for (int i = 0; i < 700; ++i) {
        in.ints.push_back(forms[static_cast<size_t>(i) % std::size(forms)]);
    }
    const Bytes bytes = Write(in);
    Numbers out;
    ASSERT_EQ(Read(bytes, out), MetaIoError::NONE);
    EXPECT_EQ(out.ints, in.ints);
    // One value at a time through the writer gives the same bytes as the run.
    metagen::MemoryStream single;
    metagen::MsgPackDataWriter writer(single);
    // The outer container is the record with its single field, and the inner one is the list. Both
    // are closed below in reverse order, as the record pass does.
    ASSERT_EQ(writer.BeginContainer(1), MetaIoError::NONE);
    ASSERT_EQ(writer.BeginContainer(static_cast<int>(in.ints.size())), MetaIoError::NONE);
    for (int32_t v : in.ints) {
        ASSERT_EQ(writer.WriteI32(v), MetaIoError::NONE);
    }
    ASSERT_EQ(writer.EndContainer(), MetaIoError::NONE);
    ASSERT_EQ(writer.EndContainer(), MetaIoError::NONE);
    EXPECT_EQ(Hex(single.ToArray()), Hex(bytes));
}

TEST(Meta, ABadOrMissingValueDeepInALongListFailsTheRead) {
    struct Case {
        const char* label;
        Bytes bytes;
        MetaIoError expected;
    };
    // Two cases put a value of the wrong type into the list and two end the data early. Position
    // 1000 is never reached, so that list is cut without a bad value. In the last case D2 needs
    // four more bytes and gets one.
    const Case cases[] = {
        {"a string at 270 of 300", ListOfOnes(300, 270, B({0xA1, 'x'}), 300),
         MetaIoError::TYPE_DONT_MATCH},
        {"a float at 257 of 300", ListOfOnes(300, 257, B({0xCA, 0, 0, 0, 0}), 300),
         MetaIoError::TYPE_DONT_MATCH},
        {"cut after 280 of 300", ListOfOnes(300, 1000, {}, 280), MetaIoError::FAIL_READ},
        {"cut inside a value at 290", ListOfOnes(300, 290, B({0xD2, 0x00}), 291),
         MetaIoError::FAIL_READ},
    };
    for (const Case& c : cases) {
        metatest::LogCapture log;
        Numbers out;
        EXPECT_EQ(Read(c.bytes, out), c.expected) << c.label;
    }
}

TEST(Meta, ARunLargerThanItsContainerStopsWhereTheContainerIsFull) {
    metagen::MemoryStream stream;
    metagen::MsgPackDataWriter writer(stream);
    // The container has room for two, so the third value of the run must be refused, just as it
    // would be when written singly.
    ASSERT_EQ(writer.BeginContainer(2), MetaIoError::NONE);
    const std::vector<int32_t> values{1, 2, 3};
    EXPECT_EQ(writer.WriteI32Run(values), MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
}

}  // namespace
