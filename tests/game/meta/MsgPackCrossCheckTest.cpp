// Our codec against msgpack-c: what we write, msgpack-c decodes to the same values; what
// msgpack-c writes in the forms we accept, we read.
#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/meta/MemoryStream.h"
#include "game/meta/MsgPackDataReader.h"
#include "game/meta/MsgPackDataWriter.h"

namespace {

using metagen::MetaIoError;

// Most entries sit in pairs across a width limit, such as 127/128, 32767/32768, -32/-33 and
// -32768/-32769, so an off-by-one in the choice of a byte form shows up as a wrong value or type.
const int32_t kInts[] = {0,
                         1,
                         127,
                         128,
                         200,
                         255,
                         256,
                         32767,
                         32768,
                         -1,
                         -32,
                         -33,
                         -128,
                         -129,
                         -32768,
                         -32769,
                         std::numeric_limits<int32_t>::max(),
                         std::numeric_limits<int32_t>::min()};
const uint32_t kUints[] = {0, 127, 128, 255, 256, 65535, 65536, 0xFFFFFFFFu};
// These include the largest finite float, a subnormal near zero and 0.1f, which has no exact
// binary form. They are compared for exact equality, so the bits must survive the trip.
const float kFloats[] = {0.0f, 1.0f, -2.5f, 3.4028235e38f, 1e-45f, 0.1f};

// Lengths 31/32, 255/256 and 65536 reach the limits of the string headers. The last string has
// three characters in five bytes, so a header that counted characters would cut it short.
std::vector<std::string> Strings() {
    return {"",
            "a",
            std::string(31, 'b'),
            std::string(32, 'c'),
            std::string(255, 'd'),
            std::string(256, 'e'),
            std::string(65536, 'f'),
            "\xC3\xA9t\xC3\xA9"};
}

TEST(MsgPackCrossCheck, MsgPackCDecodesWhatWeWrite) {
    const auto strings = Strings();
    // The array header goes out before its entries, so the count must be exact in advance: 18 + 8
    // + 6 + 8 values, 2 booleans and 1 nested container make 43.
    const auto total = static_cast<int32_t>(std::size(kInts) + std::size(kUints) +
                                            std::size(kFloats) + strings.size() + 2 + 1);
    metagen::MemoryStream stream;
    metagen::MsgPackDataWriter writer(stream);
    ASSERT_EQ(writer.BeginContainer(total), MetaIoError::NONE);
    for (const int32_t v : kInts) {
        ASSERT_EQ(writer.WriteI32(v), MetaIoError::NONE);
    }
    for (const uint32_t v : kUints) {
        ASSERT_EQ(writer.WriteU32(v), MetaIoError::NONE);
    }
    for (const float v : kFloats) {
        ASSERT_EQ(writer.WriteFloat(v), MetaIoError::NONE);
    }
    for (const auto& s : strings) {
        ASSERT_EQ(writer.WriteString(s), MetaIoError::NONE);
    }
    ASSERT_EQ(writer.WriteBool(true), MetaIoError::NONE);
    ASSERT_EQ(writer.WriteBool(false), MetaIoError::NONE);
    // Twenty entries are more than the 15 a one-byte array header can hold, so this covers a
    // longer header. The nested container uses one slot of the outer one, whatever its size.
    ASSERT_EQ(writer.BeginContainer(20), MetaIoError::NONE);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(writer.WriteI32(i - 10), MetaIoError::NONE);
    }
    ASSERT_EQ(writer.EndContainer(), MetaIoError::NONE);
    ASSERT_EQ(writer.EndContainer(), MetaIoError::NONE);

    const auto bytes = stream.ToArray();
    // The handle owns the decoded objects, so it must live as long as root and o, which point into
    // them.
    const msgpack::object_handle handle =
        msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const msgpack::object& root = handle.get();
    ASSERT_EQ(root.type, msgpack::type::ARRAY);
    // The checks below advance a raw pointer without a bound, so a wrong size has to stop the test
    // here.
    ASSERT_EQ(root.via.array.size, static_cast<uint32_t>(total));
    const msgpack::object* o = root.via.array.ptr;
    for (const int32_t v : kInts) {
        // Reading into 64 bits exposes a lost sign: -1 stored as an unsigned 32-bit number would
        // come back as 4294967295.
        EXPECT_EQ(o++->as<int64_t>(), v);
    }
    for (const uint32_t v : kUints) {
        EXPECT_EQ(o++->as<uint64_t>(), v);
    }
    for (const float v : kFloats) {
        // The type is checked apart from the value because as<float> also converts other number
        // forms. This line only peeks; the next one moves o on.
        EXPECT_EQ(o->type, msgpack::type::FLOAT32);
        EXPECT_EQ(o++->as<float>(), v);
    }
    for (const auto& s : strings) {
        EXPECT_EQ(o->type, msgpack::type::STR);
        EXPECT_EQ(o++->as<std::string>(), s);
    }
    EXPECT_TRUE(o++->as<bool>());
    EXPECT_FALSE(o++->as<bool>());
    // The conversion throws if the entry is not an array. The values run from 0 - 10 to 19 - 10,
    // hence -10 and 9 at the ends.
    const auto nested = o->as<std::vector<int32_t>>();
    ASSERT_EQ(nested.size(), 20u);
    EXPECT_EQ(nested.front(), -10);
    EXPECT_EQ(nested.back(), 9);
}

TEST(MsgPackCrossCheck, WeReadWhatMsgPackCWritesInTheAcceptedForms) {
    const auto strings = Strings();
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    // One container, with a map and a 64-bit value at its end that the reader must skip.
    const auto entries = static_cast<uint32_t>(std::size(kInts) * 2 + std::size(kUints) +
                                               std::size(kFloats) * 2 + strings.size() + 2 + 2);
    // The integers and the floats go in twice, in two encodings each: 36 + 8 + 12 + 8 values, 2
    // booleans and 2 entries to skip make 68.
    pk.pack_array(entries);
    for (const int32_t v : kInts) {
        pk.pack(v);  // msgpack-c picks the smallest form, unsigned ones for positive values
    }
    for (const int32_t v : kInts) {
        pk.pack_int32(v);  // always D2
    }
    for (const uint32_t v : kUints) {
        pk.pack(v);
    }
    for (const float v : kFloats) {
        pk.pack_float(v);
    }
    for (const float v : kFloats) {
        // Widening a float to a double is exact, so narrowing it again must give back the same
        // float.
        pk.pack_double(v);
    }
    for (const auto& s : strings) {
        // The first-revision raw forms: fixraw, raw16, raw32, never the 8-bit string form.
        pk.pack_v4raw(static_cast<uint32_t>(s.size()));
        pk.pack_v4raw_body(s.data(), static_cast<uint32_t>(s.size()));
    }
    pk.pack_true();
    pk.pack_false();
    // A map header counts pairs. The key "k" and the two-element array after it form the single
    // pair, and the whole map is one entry of the outer array.
    pk.pack_map(1);
    pk.pack(std::string("k"));
    pk.pack_array(2);
    pk.pack_nil();
    // 1 << 40 does not fit in 32 bits, which forces the 64-bit form inside the nested array.
    pk.pack_uint64(1ull << 40);
    pk.pack_int64(-(1ll << 40));
    // This value lies behind the 68 entries and marks where the reader must stand after closing
    // the container.
    pk.pack_uint32(42);

    metagen::MemoryStream stream(
        std::span(reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size()));
    metagen::MsgPackDataReader reader(stream);
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    int32_t size = 0;
    // The size is that of the array header just decoded, so it has to be asked for before the next
    // read.
    ASSERT_EQ(reader.GetContainerSize(size), MetaIoError::NONE);
    EXPECT_EQ(size, static_cast<int32_t>(entries));
    // The first round reads the smallest forms and the second the fixed D2 forms, in the order
    // they were packed.
    for (int round = 0; round < 2; ++round) {
        for (const int32_t v : kInts) {
            int32_t got = 0;
            ASSERT_EQ(reader.ReadI32(got), MetaIoError::NONE);
            EXPECT_EQ(got, v);
        }
    }
    for (const uint32_t v : kUints) {
        uint32_t got = 0;
        ASSERT_EQ(reader.ReadU32(got), MetaIoError::NONE);
        EXPECT_EQ(got, v);
    }
    for (int round = 0; round < 2; ++round) {
        for (const float v : kFloats) {
            float got = 0;
            ASSERT_EQ(reader.ReadFloat(got), MetaIoError::NONE);
            EXPECT_EQ(got, v);
        }
    }
    for (const auto& s : strings) {
        std::string got;
        ASSERT_EQ(reader.ReadString(got), MetaIoError::NONE);
        EXPECT_EQ(got, s);
    }
    bool b = false;
    ASSERT_EQ(reader.ReadBool(b), MetaIoError::NONE);
    EXPECT_TRUE(b);
    ASSERT_EQ(reader.ReadBool(b), MetaIoError::NONE);
    EXPECT_FALSE(b);
    // Only 66 of the 68 entries have been read. Closing must step over the map with all it holds
    // and over the 64-bit number, or the read of 42 below fails.
    ASSERT_EQ(reader.EndContainer(), MetaIoError::NONE);
    uint32_t after = 0;
    ASSERT_EQ(reader.ReadU32(after), MetaIoError::NONE);
    EXPECT_EQ(after, 42u);
}

}  // namespace
