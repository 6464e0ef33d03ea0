/*
 * Writes values through the data writer into memory and checks both the returned codes and the
 * bytes. The writer compares the entries written with the count given to BeginContainer, and
 * outside a container it has room for a single top-level value. EndContainer reports slots left
 * unfilled, and reset starts over on another stream. A returned error does not mean that nothing
 * was written: a surplus plain value still reaches the output.
 */
#include <gtest/gtest.h>

#include "game/meta/MemoryStream.h"
#include "game/meta/MsgPackDataWriter.h"
#include "tests/game/meta/Bytes.h"

namespace {

using metagen::MetaIoError;
using metatest::B;
using metatest::Hex;

class DataWriter : public ::testing::Test {
protected:
    metagen::MemoryStream stream;
    metagen::MsgPackDataWriter writer{stream};

    // Gives all bytes so far as hex pairs with spaces between them, such as "90 07".
    std::string Out() const { return Hex(stream.ToArray()); }
};

TEST_F(DataWriter, WritesOneTopLevelContainerOfMixedValues) {
    EXPECT_EQ(writer.BeginContainer(5), MetaIoError::NONE);
    EXPECT_EQ(writer.WriteI32(200), MetaIoError::NONE);
    EXPECT_EQ(writer.WriteU32(200), MetaIoError::NONE);
    EXPECT_EQ(writer.WriteBool(true), MetaIoError::NONE);
    EXPECT_EQ(writer.WriteFloat(1.0f), MetaIoError::NONE);
    EXPECT_EQ(writer.WriteString("hi"), MetaIoError::NONE);
    EXPECT_EQ(writer.EndContainer(), MetaIoError::NONE);
    // 95 opens an array of five. The same 200 takes D1 00 C8 as a signed value and CC C8 as an
    // unsigned one.
    EXPECT_EQ(Out(), Hex(B({0x95, 0xD1, 0x00, 0xC8, 0xCC, 0xC8, 0xC3, 0xCA, 0x3F, 0x80, 0x00, 0x00,
                            0xA2, 'h', 'i'})));
}

TEST_F(DataWriter, AValueAfterTheTopLevelOneIsWrittenButReported) {
    ASSERT_EQ(writer.BeginContainer(0), MetaIoError::NONE);
    ASSERT_EQ(writer.EndContainer(), MetaIoError::NONE);
    // The empty container took the only top-level slot. The 7 is reported as surplus, yet its byte
    // is in the output.
    EXPECT_EQ(writer.WriteI32(7), MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
    EXPECT_EQ(Out(), "90 07");
    // The exhausted top level is gone: a container now fails and writes nothing.
    EXPECT_EQ(writer.BeginContainer(1), MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
    EXPECT_EQ(Out(), "90 07");
}

TEST_F(DataWriter, MoreValuesThanAnnouncedAreReported) {
    ASSERT_EQ(writer.BeginContainer(1), MetaIoError::NONE);
    EXPECT_EQ(writer.WriteU32(1), MetaIoError::NONE);
    EXPECT_EQ(writer.WriteU32(2), MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
}

TEST_F(DataWriter, ClosingEarlyReportsLeftSpace) {
    ASSERT_EQ(writer.BeginContainer(2), MetaIoError::NONE);
    ASSERT_EQ(writer.WriteU32(1), MetaIoError::NONE);
    // One of two announced slots was filled, so the header now promises an entry that is not
    // there.
    EXPECT_EQ(writer.EndContainer(), MetaIoError::HAS_LEFT_SPACE);
}

TEST_F(DataWriter, ClosingWithNoOpenContainerReportsAnEmptyStack) {
    EXPECT_EQ(writer.EndContainer(), MetaIoError::ARRAY_STACK_IS_EMPTY);
}

TEST_F(DataWriter, ResetAcceptsOneNewTopLevelValueOnAnotherStream) {
    ASSERT_EQ(writer.WriteU32(1), MetaIoError::NONE);
    metagen::MemoryStream other;
    // The 1 used up the top-level slot of the first stream. The reset gives a new slot, which the
    // 2 takes, so the 3 is surplus again but is still written.
    writer.reset(other);
    EXPECT_EQ(writer.WriteU32(2), MetaIoError::NONE);
    EXPECT_EQ(writer.WriteU32(3), MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
    EXPECT_EQ(Out(), "01");
    EXPECT_EQ(Hex(other.ToArray()), "02 03");
}

TEST_F(DataWriter, NestedContainersCountAsOneEntryOfTheirParent) {
    ASSERT_EQ(writer.BeginContainer(2), MetaIoError::NONE);
    ASSERT_EQ(writer.BeginContainer(16), MetaIoError::NONE);
    for (int i = 0; i < 16; ++i) {
        ASSERT_EQ(writer.WriteI32(-1), MetaIoError::NONE);
    }
    ASSERT_EQ(writer.EndContainer(), MetaIoError::NONE);
    ASSERT_EQ(writer.WriteString(""), MetaIoError::NONE);
    EXPECT_EQ(writer.EndContainer(), MetaIoError::NONE);
    // One byte for the outer header, three for DC 00 10 since 16 entries exceed the one-byte form,
    // one for each -1, and one for the empty string.
    EXPECT_EQ(stream.ToArray().size(), 1u + 3u + 16u + 1u);
}

}  // namespace
