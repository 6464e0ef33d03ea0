/*
 * Pins the exact bytes the low-level writer emits, with a table of cases around each size limit.
 * Small helpers wrap one writer call in a function object, Written runs it on an empty stream, and
 * the loop compares the result with the expected bytes. The writer keeps no count of entries in
 * these cases, so an array header can be written without elements.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "game/meta/MemoryStream.h"
#include "game/meta/MsgPackWriter.h"
#include "tests/game/meta/Bytes.h"

namespace {

using metatest::B;
using metatest::Bytes;
using metatest::Concat;
using metatest::Hex;

// One table row: a label for failure messages, the call to make and the bytes it must produce.
struct Form {
    const char* what;
    std::function<void(MsgPack::MsgPackWriter&)> write;
    Bytes expected;
};

// Each call gets its own stream and writer, so the result holds the bytes of that call alone.
Bytes Written(const std::function<void(MsgPack::MsgPackWriter&)>& write) {
    metagen::MemoryStream stream;
    MsgPack::MsgPackWriter writer(stream);
    write(writer);
    return stream.ToArray();
}

// The value is captured by copy because the returned function runs after this one has ended.
// Signed and unsigned writes need separate helpers, as the same number can take different forms.
auto Signed(int32_t v) {
    return [v](MsgPack::MsgPackWriter& w) { w.WriteSigned(v); };
}
auto Unsigned(uint32_t v) {
    return [v](MsgPack::MsgPackWriter& w) { w.WriteUnsigned(v); };
}
// The lambda keeps its own copy of the string, which the table needs because the text passed in is
// a temporary.
auto Text(std::string v) {
    return [v](MsgPack::MsgPackWriter& w) { w.WriteString(v); };
}
// Writes only the header, so the case of 65536 entries needs no data behind it.
auto Array(uint32_t n) {
    return [n](MsgPack::MsgPackWriter& w) { w.WriteArrayHeader(n); };
}

TEST(MsgPackWriter, EmitsTheFixedByteFormOfEveryValue) {
    // Signed values above 127 go straight to the 16-bit form: 128 is D1 00 80, since D0 80 would
    // mean -128. Negative values are two's complement, so -33 is 256 - 33 = 223, or DF. Short
    // strings and arrays put the count into the first byte, A0 + 31 = BF and 90 + 15 = 9F. One
    // more character leads to DA with a 16-bit length, and one more entry to DC.
    const Form forms[] = {
        {"int 0", Signed(0), B({0x00})},
        {"int 127", Signed(127), B({0x7F})},
        {"int 128 takes the signed 16-bit form", Signed(128), B({0xD1, 0x00, 0x80})},
        {"int 200", Signed(200), B({0xD1, 0x00, 0xC8})},
        {"int 255", Signed(255), B({0xD1, 0x00, 0xFF})},
        {"int 32767", Signed(32767), B({0xD1, 0x7F, 0xFF})},
        {"int 32768", Signed(32768), B({0xD2, 0x00, 0x00, 0x80, 0x00})},
        {"int -1", Signed(-1), B({0xFF})},
        {"int -32", Signed(-32), B({0xE0})},
        {"int -33", Signed(-33), B({0xD0, 0xDF})},
        {"int -128", Signed(-128), B({0xD0, 0x80})},
        {"int -129", Signed(-129), B({0xD1, 0xFF, 0x7F})},
        {"int -32768", Signed(-32768), B({0xD1, 0x80, 0x00})},
        {"int -32769", Signed(-32769), B({0xD2, 0xFF, 0xFF, 0x7F, 0xFF})},
        {"int max", Signed(std::numeric_limits<int32_t>::max()), B({0xD2, 0x7F, 0xFF, 0xFF, 0xFF})},
        {"int min", Signed(std::numeric_limits<int32_t>::min()), B({0xD2, 0x80, 0x00, 0x00, 0x00})},
        {"uint 0", Unsigned(0), B({0x00})},
        {"uint 127", Unsigned(127), B({0x7F})},
        {"uint 128", Unsigned(128), B({0xCC, 0x80})},
        {"uint 200", Unsigned(200), B({0xCC, 0xC8})},
        {"uint 256", Unsigned(256), B({0xCD, 0x01, 0x00})},
        {"uint 65535", Unsigned(65535), B({0xCD, 0xFF, 0xFF})},
        {"uint 65536", Unsigned(65536), B({0xCE, 0x00, 0x01, 0x00, 0x00})},
        {"uint max", Unsigned(0xFFFFFFFFu), B({0xCE, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"true", [](MsgPack::MsgPackWriter& w) { w.WriteBool(true); }, B({0xC3})},
        {"false", [](MsgPack::MsgPackWriter& w) { w.WriteBool(false); }, B({0xC2})},
        {"float 1", [](MsgPack::MsgPackWriter& w) { w.WriteFloat(1.0f); },
         B({0xCA, 0x3F, 0x80, 0x00, 0x00})},
        {"float 0 keeps five bytes", [](MsgPack::MsgPackWriter& w) { w.WriteFloat(0.0f); },
         B({0xCA, 0x00, 0x00, 0x00, 0x00})},
        {"float -2.5", [](MsgPack::MsgPackWriter& w) { w.WriteFloat(-2.5f); },
         B({0xCA, 0xC0, 0x20, 0x00, 0x00})},
        {"empty string", Text(""), B({0xA0})},
        {"e acute is two UTF-8 bytes", Text("\xC3\xA9"), B({0xA2, 0xC3, 0xA9})},
        {"31 characters", Text(std::string(31, 'a')), Concat(B({0xBF}), Bytes(31, 'a'))},
        {"32 characters skip the 8-bit form", Text(std::string(32, 'a')),
         Concat(B({0xDA, 0x00, 0x20}), Bytes(32, 'a'))},
        {"255 characters", Text(std::string(255, 'a')),
         Concat(B({0xDA, 0x00, 0xFF}), Bytes(255, 'a'))},
        {"65535 characters", Text(std::string(65535, 'a')),
         Concat(B({0xDA, 0xFF, 0xFF}), Bytes(65535, 'a'))},
        {"65536 characters", Text(std::string(65536, 'a')),
         Concat(B({0xDB, 0x00, 0x01, 0x00, 0x00}), Bytes(65536, 'a'))},
        {"array 0", Array(0), B({0x90})},
        {"array 15", Array(15), B({0x9F})},
        {"array 16", Array(16), B({0xDC, 0x00, 0x10})},
        {"array 65535", Array(65535), B({0xDC, 0xFF, 0xFF})},
        {"array 65536", Array(65536), B({0xDD, 0x00, 0x01, 0x00, 0x00})},
    };
    for (const Form& form : forms) {
        // Comparing hex text makes a failure show the bytes themselves. EXPECT lets the loop go
        // on, so one run reports every wrong form with its label.
        EXPECT_EQ(Hex(Written(form.write)), Hex(form.expected)) << form.what;
    }
}

}  // namespace
