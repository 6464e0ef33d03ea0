/*
 * Feeds hand-written MessagePack bytes to the data reader and checks the returned error code, the
 * decoded value and the place where reading goes on. Fixture tests put their bytes in through
 * Load, which also restarts the reader; the pipe test supplies a stream that can only be read
 * forward. An open container counts the entries taken from it, and closing it skips those left,
 * which a marker value behind the container makes visible. Wrong types and missing data come back
 * as error codes, while malformed headers and closing without an open container throw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>

#include "game/meta/MemoryStream.h"
#include "game/meta/MsgPackDataReader.h"
#include "game/meta/MsgPackTypes.h"
#include "tests/game/meta/Bytes.h"
#include "tests/game/meta/LogCapture.h"

namespace {

using metagen::MetaIoError;
using metatest::B;
using metatest::Bytes;
using metatest::Concat;

// GoogleTest builds a new fixture for each test, so neither open containers nor captured warnings
// pass from one test to another.
class DataReader : public ::testing::Test {
protected:
    // The bytes change inside the same stream object the reader was built on. The reset then drops
    // containers left open by an earlier load, which would otherwise go on counting entries.
    void Load(const Bytes& bytes) {
        stream = metagen::MemoryStream(bytes);
        reader.reset(stream);
    }

    // The stream is declared before the reader because members are initialized in this order and
    // the reader is constructed from it.
    metagen::MemoryStream stream;
    metagen::MsgPackDataReader reader{stream};
    metatest::LogCapture log;
};

TEST_F(DataReader, NumbersConvertBetweenTheSignedAndUnsignedClasses) {
    struct Case {
        Bytes bytes;
        int32_t as_int;
        uint32_t as_uint;
        bool as_bool;
        float as_float;
    };
    // Conversion between the two integer classes keeps the 32 bits: CE FF FF FF FF is 4294967295
    // unsigned and -1 signed. As a float it becomes 4294967296, the nearest value 24 significant
    // bits can hold. For booleans, any nonzero number is true.
    const Case cases[] = {
        {B({0x05}), 5, 5u, true, 5.0f},
        {B({0x00}), 0, 0u, false, 0.0f},
        {B({0xCC, 0xFF}), 255, 255u, true, 255.0f},
        {B({0xCD, 0x12, 0x34}), 0x1234, 0x1234u, true, 4660.0f},
        {B({0xCE, 0xFF, 0xFF, 0xFF, 0xFF}), -1, 0xFFFFFFFFu, true, 4294967296.0f},
        {B({0xD0, 0xFF}), -1, 0xFFFFFFFFu, true, -1.0f},
        {B({0xFF}), -1, 0xFFFFFFFFu, true, -1.0f},
        {B({0xE0}), -32, static_cast<uint32_t>(-32), true, -32.0f},
        {B({0xD1, 0x80, 0x00}), -32768, static_cast<uint32_t>(-32768), true, -32768.0f},
        {B({0xD2, 0x80, 0x00, 0x00, 0x00}), std::numeric_limits<int32_t>::min(), 0x80000000u, true,
         -2147483648.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(metatest::Hex(c.bytes));
        // 99 is not an expected result in the table, so an output that was never written fails the
        // check.
        int32_t i = 99;
        Load(c.bytes);
        EXPECT_EQ(reader.ReadI32(i), MetaIoError::NONE);
        EXPECT_EQ(i, c.as_int);
        uint32_t u = 99;
        // A read consumes the value, so the same bytes are loaded again for each target type.
        Load(c.bytes);
        EXPECT_EQ(reader.ReadU32(u), MetaIoError::NONE);
        EXPECT_EQ(u, c.as_uint);
        // Starting from the opposite of the expected value proves that the read sets it.
        bool b = !c.as_bool;
        Load(c.bytes);
        EXPECT_EQ(reader.ReadBool(b), MetaIoError::NONE);
        EXPECT_EQ(b, c.as_bool);
        float f = 99;
        Load(c.bytes);
        EXPECT_EQ(reader.ReadFloat(f), MetaIoError::NONE);
        EXPECT_EQ(f, c.as_float);
    }
    // Converting between number classes is silent; a warning is logged for a type mismatch, as the
    // mismatch test checks.
    EXPECT_TRUE(log.warnings.empty());
}

TEST_F(DataReader, FloatsAndBooleans) {
    float f = 0;
    Load(B({0xCB, 0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}));  // the double 0.1
    ASSERT_EQ(reader.ReadFloat(f), MetaIoError::NONE);
    // The double nearest to 0.1 narrows to the same float as the literal 0.1f, so exact comparison
    // works.
    EXPECT_EQ(f, 0.1f);
    Load(B({0xCA, 0x3F, 0x80, 0x00, 0x00}));
    ASSERT_EQ(reader.ReadFloat(f), MetaIoError::NONE);
    EXPECT_EQ(f, 1.0f);
    bool b = false;
    Load(B({0xC3}));
    ASSERT_EQ(reader.ReadBool(b), MetaIoError::NONE);
    EXPECT_TRUE(b);
    Load(B({0xC2}));
    ASSERT_EQ(reader.ReadBool(b), MetaIoError::NONE);
    EXPECT_FALSE(b);
}

TEST_F(DataReader, AValueOfAnotherTypeIsAMismatchNamingTheTypeFound) {
    struct Case {
        Bytes bytes;
        const char* op;
        const char* type_name;
    };
    // The encoded form decides, not the value: a 64-bit 1 is refused though it would fit in 32
    // bits. A float is not taken as a boolean although integers are, and a map does not open as a
    // container.
    const Case cases[] = {
        {B({0xC0}), "string", "Nil"},
        {B({0x05}), "string", "PositiveFixNum"},
        {B({0xA1, 'x'}), "int", "FixRaw"},
        {B({0xC3}), "uint", "True"},
        {B({0x90}), "float", "FixArray"},
        {B({0xCF, 0, 0, 0, 0, 0, 0, 0, 1}), "int", "UInt64"},
        {B({0xD3, 0, 0, 0, 0, 0, 0, 0, 1}), "uint", "Int64"},
        {B({0xCA, 0, 0, 0, 0}), "bool", "Float"},
        {B({0x80}), "container", "FixMap"},
        {B({0xA0}), "container", "FixRaw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " on " + metatest::Hex(c.bytes));
        Load(c.bytes);
        // Warnings pile up over the loop, and the check below expects exactly one for this case.
        log.warnings.clear();
        std::string s = "kept";
        int32_t i = 0;
        uint32_t u = 0;
        float f = 0;
        bool b = false;
        // Held as a std::string so that the comparisons below test the text and not the pointer.
        const std::string op = c.op;
        MetaIoError err = MetaIoError::NONE;
        if (op == "string") {
            err = reader.ReadString(s);
        } else if (op == "int") {
            err = reader.ReadI32(i);
        } else if (op == "uint") {
            err = reader.ReadU32(u);
        } else if (op == "float") {
            err = reader.ReadFloat(f);
        } else if (op == "bool") {
            err = reader.ReadBool(b);
        } else {
            err = reader.BeginContainer();
        }
        EXPECT_EQ(err, MetaIoError::TYPE_DONT_MATCH);
        ASSERT_EQ(log.warnings.size(), 1u);
        EXPECT_EQ(log.warnings[0], std::string("Got type: ") + c.type_name);
        // A refused string read leaves the caller's string as it was.
        EXPECT_EQ(s, "kept");
        EXPECT_EQ(reader.OpenContainers(), 0u);
    }
}

TEST_F(DataReader, StringsDecodeAsUtf8AndBadSequencesBecomeReplacementCharacters) {
    std::string s;
    Load(B({0xA2, 0xC3, 0xA9}));
    ASSERT_EQ(reader.ReadString(s), MetaIoError::NONE);
    EXPECT_EQ(s, "\xC3\xA9");
    // The length is big-endian, so 00 20 means 32 bytes.
    Load(Concat(B({0xDA, 0x00, 0x20}), Bytes(32, 'z')));
    ASSERT_EQ(reader.ReadString(s), MetaIoError::NONE);
    EXPECT_EQ(s, std::string(32, 'z'));
    // A 32-bit length is accepted even for three bytes; the reader does not insist on the shortest
    // header.
    Load(Concat(B({0xDB, 0x00, 0x00, 0x00, 0x03}), B({'a', 'b', 'c'})));
    ASSERT_EQ(reader.ReadString(s), MetaIoError::NONE);
    EXPECT_EQ(s, "abc");
    // FF can never occur in UTF-8, and C3 needs a continuation byte that 'b' is not. Each of the
    // two turns into one U+FFFD, bytes EF BF BD, and the 'b' is kept.
    Load(B({0xA4, 'a', 0xFF, 0xC3, 'b'}));
    ASSERT_EQ(reader.ReadString(s), MetaIoError::NONE);
    // The literal is split before the b because a hex escape takes in every hex digit that
    // follows, and b is one.
    EXPECT_EQ(s,
              "a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b");
}

TEST_F(DataReader, AFailedFloatOrStringReadDoesNotUseUpTheEntry) {
    // One entry (nil), then a stray 5 after the container.
    float f = 0;
    Load(B({0x91, 0xC0, 0x05}));
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    // The nil byte is consumed from the stream, but the container still has one entry to give. The
    // next read is therefore let through and returns the 5 that lies behind the array.
    EXPECT_EQ(reader.ReadFloat(f), MetaIoError::TYPE_DONT_MATCH);
    int32_t i = 0;
    EXPECT_EQ(reader.ReadI32(i), MetaIoError::NONE);
    EXPECT_EQ(i, 5);
    // An integer read moves on even when the type is wrong.
    Load(B({0x91, 0xC0, 0x05}));
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    EXPECT_EQ(reader.ReadI32(i), MetaIoError::TYPE_DONT_MATCH);
    // Here the failed integer read used up the only entry, so the count stops this read and the 5
    // is not returned.
    EXPECT_EQ(reader.ReadI32(i), MetaIoError::DATA_MISSING);
}

TEST_F(DataReader, AShortContainerReportsMissingDataAtTheFirstAbsentEntry) {
    Load(B({0x92, 0x01, 0x02, 0x03}));
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    int32_t size = 0;
    ASSERT_EQ(reader.GetContainerSize(size), MetaIoError::NONE);
    EXPECT_EQ(size, 2);
    uint32_t v = 0;
    EXPECT_EQ(reader.ReadU32(v), MetaIoError::NONE);
    EXPECT_EQ(reader.ReadU32(v), MetaIoError::NONE);
    EXPECT_EQ(reader.ReadU32(v), MetaIoError::DATA_MISSING);
    // v held 2 from the read before, so an integer read that finds no entry sets its output to
    // zero. The string read below leaves its output alone.
    EXPECT_EQ(v, 0u);
    std::string s = "kept";
    EXPECT_EQ(reader.ReadString(s), MetaIoError::DATA_MISSING);
    EXPECT_EQ(reader.BeginContainer(), MetaIoError::DATA_MISSING);
    EXPECT_EQ(s, "kept");
}

TEST_F(DataReader, ClosingSkipsTrailingEntriesOfEveryKind) {
    // Skipping has to follow the structure, since array and map headers give counts and not byte
    // lengths. The second case is one entry made of 1, then an array of "x" and nil, then a map
    // from 1 to 2. A map counts pairs, so it holds twice as many values as its header says.
    const Bytes trailing[] = {
        B({0x07}),
        B({0x93, 0x01, 0x92, 0xA1, 'x', 0xC0, 0x81, 0x01, 0x02}),
        B({0x82, 0xA1, 'k', 0x91, 0x00, 0x01, 0x80}),
        Concat(B({0xDA, 0x00, 0x28}), Bytes(40, 'q')),
        B({0xDE, 0x00, 0x01, 0xCB, 0, 0, 0, 0, 0, 0, 0, 0, 0xD3, 0, 0, 0, 0, 0, 0, 0, 0}),
        B({0xDD, 0x00, 0x00, 0x00, 0x01, 0xCA, 0, 0, 0, 0}),
    };
    for (const Bytes& last : trailing) {
        SCOPED_TRACE(metatest::Hex(last));
        // Four entries read as a record of two fields, then a sentinel after the container.
        Load(Concat(Concat(B({0x94, 0x01, 0x02, 0xC3}), last), B({0x2A})));
        ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
        uint32_t v = 0;
        ASSERT_EQ(reader.ReadU32(v), MetaIoError::NONE);
        ASSERT_EQ(reader.ReadU32(v), MetaIoError::NONE);
        // Two entries are still unread here, the C3 and the trailing one, and closing has to pass
        // both.
        ASSERT_EQ(reader.EndContainer(), MetaIoError::NONE);
        EXPECT_EQ(reader.ReadU32(v), MetaIoError::NONE);
        // 0x2A is 42. A skip that ended too early or too late would not leave the reader on this
        // byte.
        EXPECT_EQ(v, 42u);
    }
}

TEST_F(DataReader, ANestedContainerCountsAsOneEntryOfItsParent) {
    Load(B({0x92, 0x91, 0x01, 0x02}));
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    // The inner array is closed with its 1 unread. That 1 must be skipped here, or the next read
    // would return it in place of 2.
    ASSERT_EQ(reader.EndContainer(), MetaIoError::NONE);
    int32_t v = 0;
    ASSERT_EQ(reader.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(reader.ReadI32(v), MetaIoError::DATA_MISSING);
    EXPECT_EQ(reader.EndContainer(), MetaIoError::NONE);
}

TEST_F(DataReader, SetPosRewindsAndForgetsOpenContainers) {
    Load(B({0x91, 0x07}));
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    // If the open container survived the rewind, the next BeginContainer would be counted as its
    // only entry and nest inside it.
    reader.setPos(0);
    EXPECT_EQ(reader.OpenContainers(), 0u);
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    int32_t v = 0;
    EXPECT_EQ(reader.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(v, 7);
}

TEST_F(DataReader, NoValueLeftIsAFailedRead) {
    Load({});
    int32_t v = 0;
    // With no container open there is no count to run out, so the lack of bytes is FAIL_READ.
    // DATA_MISSING is for a container whose entries are used up.
    EXPECT_EQ(reader.ReadI32(v), MetaIoError::FAIL_READ);
    EXPECT_EQ(reader.BeginContainer(), MetaIoError::FAIL_READ);
    float f = 0;
    EXPECT_EQ(reader.ReadFloat(f), MetaIoError::FAIL_READ);
}

TEST_F(DataReader, MalformedBytesRaiseAFormatError) {
    // These throw where other failures return a code. A header that breaks off counts as
    // malformed: CD promises two bytes and only one follows. An empty stream, in contrast, gives
    // FAIL_READ.
    const Bytes malformed[] = {
        B({0xD9, 0x01, 'a'}),         // 8-bit string form
        B({0xC1}),                    // never used
        B({0xC4, 0x01, 0x00}),        // bin
        B({0xC7, 0x01, 0x01, 0x00}),  // ext
        B({0xD4, 0x01, 0x00}),        // fixext
        B({0xD8}),
        B({0xCD, 0x01}),  // truncated number
        B({0xCA, 0x3F, 0x80}),
        B({0xDC, 0x00}),  // truncated header
        B({0xDB, 0x00, 0x00}),
    };
    for (const Bytes& bytes : malformed) {
        SCOPED_TRACE(metatest::Hex(bytes));
        Load(bytes);
        int32_t v = 0;
        // An integer read throws even on string and array headers, because the header is decoded
        // before its type is compared with the wanted one.
        EXPECT_THROW(reader.ReadI32(v), MsgPack::FormatError);
    }
}

TEST_F(DataReader, ClaimsBeyondTheDataFailWithoutAllocatingThem) {
    std::string s = "kept";
    // The header claims 0xFFFFFFF0 bytes and two follow. A memory stream knows how much is left,
    // so the claim can be refused before any buffer of that size is made.
    Load(B({0xDB, 0xFF, 0xFF, 0xFF, 0xF0, 'a', 'b'}));
    EXPECT_EQ(reader.ReadString(s), MetaIoError::FAIL_READ);
    EXPECT_EQ(s, "kept");
    Load(B({0xA5, 'a', 'b'}));
    EXPECT_EQ(reader.ReadString(s), MetaIoError::FAIL_READ);
    EXPECT_EQ(s, "kept");
    Load(B({0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
    EXPECT_EQ(reader.BeginContainer(), MetaIoError::FAIL_READ);
    EXPECT_EQ(reader.OpenContainers(), 0u);
    // Every entry takes at least one byte, so three entries cannot fit in the two bytes left and
    // the container is refused at once.
    Load(B({0x93, 0x01, 0x02}));
    EXPECT_EQ(reader.BeginContainer(), MetaIoError::FAIL_READ);
}

TEST_F(DataReader, DataEndingInsideSkippedEntriesFailsTheClose) {
    // Each outer header passes the check on opening, since at least two bytes follow it for two
    // entries. The shortage lies deeper and is only met while skipping.
    const Bytes cut[] = {
        B({0x92, 0x01, 0x92, 0x01}),  // a nested array cut short
        B({0x92, 0x01, 0xA4, 'a'}),   // a string body cut short
        B({0x92, 0x01, 0x81, 0x01}),  // a map without its value
        B({0x92, 0x01, 0xDD, 0x7F, 0xFF, 0xFF, 0xFF}),
    };
    for (const Bytes& bytes : cut) {
        SCOPED_TRACE(metatest::Hex(bytes));
        Load(bytes);
        ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
        uint32_t v = 0;
        ASSERT_EQ(reader.ReadU32(v), MetaIoError::NONE);
        EXPECT_EQ(reader.EndContainer(), MetaIoError::FAIL_READ);
        // The container is removed even when closing it fails, so nothing stays open behind the
        // error.
        EXPECT_EQ(reader.OpenContainers(), 0u);
    }
}

// A stream that cannot seek, so it cannot tell how much data is left.
class PipeStream final : public metagen::Stream {
public:
    explicit PipeStream(Bytes bytes) : bytes_(std::move(bytes)) {}
    // Hands out at most what is left: a short count, and then zero, marks the end of the data
    // instead of an exception.
    size_t Read(std::span<uint8_t> dst) override {
        const size_t n = std::min(dst.size(), bytes_.size() - at_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, dst.begin());
        at_ += n;
        return n;
    }
    void Write(std::span<const uint8_t>) override { throw std::logic_error("read only"); }
    bool CanSeek() const override { return false; }
    // The length and position calls throw, so a reader that used them in spite of CanSeek being
    // false would fail the test.
    size_t Length() const override { throw std::logic_error("no length"); }
    size_t Position() const override { throw std::logic_error("no position"); }
    void SetPosition(size_t) override { throw std::logic_error("no seek"); }
    void SetLength(size_t) override { throw std::logic_error("no length"); }

private:
    Bytes bytes_;
    // Moves only by the number of bytes handed out, so it never passes the size and the
    // subtraction in Read cannot wrap.
    size_t at_ = 0;
};

TEST(DataReaderOnAPipe, ReadsAndSkipsAndDetectsCutShortData) {
    // An array of "abc", "xy" and a map from 1 to 2, with 42 behind it. The last two entries have
    // to be skipped by reading through them, as this stream cannot seek.
    PipeStream good(B({0x93, 0xA3, 'a', 'b', 'c', 0xA2, 'x', 'y', 0x81, 0x01, 0x02, 0x2A}));
    metagen::MsgPackDataReader reader(good);
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    std::string s;
    ASSERT_EQ(reader.ReadString(s), MetaIoError::NONE);
    EXPECT_EQ(s, "abc");
    ASSERT_EQ(reader.EndContainer(), MetaIoError::NONE);
    uint32_t v = 0;
    ASSERT_EQ(reader.ReadU32(v), MetaIoError::NONE);
    EXPECT_EQ(v, 42u);

    // The stream cannot reveal that one byte stands against a claim of 0x7FFFFFFF, so the shortage
    // appears only while the body is read. The caller's string must still be left alone.
    PipeStream short_string(B({0xDB, 0x7F, 0xFF, 0xFF, 0xFF, 'a'}));
    reader.reset(short_string);
    s = "kept";
    EXPECT_EQ(reader.ReadString(s), MetaIoError::FAIL_READ);
    EXPECT_EQ(s, "kept");

    PipeStream short_container(B({0xDD, 0x7F, 0xFF, 0xFF, 0xFF, 0x01}));
    reader.reset(short_container);
    // Opening succeeds here, where a memory stream would refuse the claim, because the remaining
    // length is unknown. The failure moves to EndContainer, which runs out of data while skipping.
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    ASSERT_EQ(reader.ReadU32(v), MetaIoError::NONE);
    EXPECT_EQ(reader.EndContainer(), MetaIoError::FAIL_READ);
}

TEST_F(DataReader, DeeplyNestedTrailingEntriesAreSkippedWithoutRecursion) {
    const size_t depth = 200000;
    Bytes bytes = B({0x92, 0x01});
    // Each 0x91 is an array of one element, so these bytes nest 200000 arrays around the final 0.
    // Together they are one entry of the outer array. A skip that called itself for each level
    // could exhaust the call stack.
    bytes.insert(bytes.end(), depth, 0x91);
    bytes.push_back(0x00);
    bytes.push_back(0x2A);
    Load(bytes);
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    uint32_t v = 0;
    ASSERT_EQ(reader.ReadU32(v), MetaIoError::NONE);
    ASSERT_EQ(reader.EndContainer(), MetaIoError::NONE);
    ASSERT_EQ(reader.ReadU32(v), MetaIoError::NONE);
    EXPECT_EQ(v, 42u);
}

TEST_F(DataReader, ClosingWithNoOpenContainerIsAnInvalidOperation) {
    Load(B({0x01}));
    // The reader throws here, while the data writer returns ARRAY_STACK_IS_EMPTY for the same
    // mistake.
    EXPECT_THROW(reader.EndContainer(), std::logic_error);
}

TEST_F(DataReader, GetContainerSizeNeedsAnArrayJustDecoded) {
    Load(B({0x05}));
    uint32_t v = 0;
    ASSERT_EQ(reader.ReadU32(v), MetaIoError::NONE);
    int32_t size = 0;
    // The last value decoded was the number 5, so there is no array header whose size could be
    // given.
    EXPECT_EQ(reader.GetContainerSize(size), MetaIoError::TYPE_DONT_MATCH);
}

}  // namespace
