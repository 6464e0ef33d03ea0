/*
 * Runs the in-memory and the file-backed stream through the same operations: write at the
 * position, seek, change the length and read back. The memory tests compare the whole content as
 * hex text. The file tests keep each stream in its own scope, so one is destroyed before the next
 * opens the same path, and they remove the file at the end.
 */
#include <gtest/gtest.h>

#include <array>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "game/meta/FileStream.h"
#include "game/meta/MemoryStream.h"
#include "tests/game/meta/Bytes.h"

namespace {

using metagen::MemoryStream;
using metagen::SeekOrigin;
using metatest::B;
using metatest::Hex;

TEST(MemoryStream, ReadsWritesAndSeeks) {
    MemoryStream s;
    s.Write(B({1, 2, 3, 4}));
    EXPECT_EQ(s.Length(), 4u);
    EXPECT_EQ(s.Position(), 4u);
    // Four bytes from the end minus 3 is offset 1, so the two-byte read yields 2 and 3 and leaves
    // one byte for ReadByte.
    EXPECT_EQ(s.Seek(-3, SeekOrigin::End), 1);
    uint8_t two[2];
    EXPECT_EQ(s.Read(two), 2u);
    EXPECT_EQ(two[0], 2);
    EXPECT_EQ(two[1], 3);
    EXPECT_EQ(s.ReadByte(), 4);
    // The end is reported as -1, a value no byte can have.
    EXPECT_EQ(s.ReadByte(), -1);
    EXPECT_EQ(s.Remaining(), 0);
    s.SetPosition(1);
    // A write inside the content replaces bytes and keeps the length at 4. It leaves the position
    // at 2, so going back 5 would land at -3 and must throw.
    s.Write(B({9}));
    EXPECT_EQ(Hex(s.ToArray()), "01 09 03 04");
    EXPECT_THROW(s.Seek(-5, SeekOrigin::Current), std::out_of_range);
}

TEST(MemoryStream, WritingPastTheEndLeavesZerosInTheGap) {
    MemoryStream s;
    s.Write(B({7, 7, 7}));
    s.SetLength(1);  // cut: the old bytes must not come back
    // The position may stand beyond the length of 1; the write then makes the length 4, with
    // offsets 1 and 2 as zeros.
    s.SetPosition(3);
    s.Write(B({5}));
    EXPECT_EQ(Hex(s.ToArray()), "07 00 00 05");
}

TEST(MemoryStream, SetLengthGrowsWithZerosAndPullsThePositionBack) {
    MemoryStream s(B({1, 2, 3}));
    s.SetPosition(3);
    // Growing leaves the position at 3, while the later cut to 2 has to pull it back to the new
    // end.
    s.SetLength(5);
    EXPECT_EQ(Hex(s.ToArray()), "01 02 03 00 00");
    EXPECT_EQ(s.Position(), 3u);
    s.SetLength(2);
    EXPECT_EQ(s.Position(), 2u);
    EXPECT_EQ(s.GetBuffer().size(), 2u);
}

TEST(MemoryStream, TheBufferCanBeFilledInPlace) {
    MemoryStream s;
    s.SetLength(3);
    // Writes through this view land in the stream itself and do not move its position.
    auto buffer = s.GetBuffer();
    buffer[0] = 'a';
    buffer[2] = 'c';
    EXPECT_EQ(Hex(s.ToArray()), "61 00 63");
    EXPECT_EQ(s.Position(), 0u);
    s.Clear();
    EXPECT_EQ(s.Length(), 0u);
    s.SetLength(3);
    EXPECT_EQ(Hex(s.ToArray()), "00 00 00");
}

TEST(FileStream, WritesAndReadsBackAFile) {
    const auto path =
        std::filesystem::temp_directory_path() / ("meta_stream_" + std::to_string(getpid()));
    {
        metagen::FileStream out(path.string(), metagen::FileStream::Mode::CreateWrite);
        out.Write(B({1, 2, 3, 4, 5}));
        // The fifth byte is already written, so the reopened file shows whether the cut reached
        // the disk.
        out.SetLength(4);
        EXPECT_EQ(out.Length(), 4u);
    }
    {
        metagen::FileStream in(path.string(), metagen::FileStream::Mode::Read);
        EXPECT_EQ(in.Length(), 4u);
        in.SetPosition(2);
        EXPECT_EQ(in.Remaining(), 2);
        EXPECT_EQ(in.ReadByte(), 3);
        EXPECT_THROW(in.Write(B({1})), std::logic_error);
    }
    std::filesystem::remove(path);
    EXPECT_THROW(metagen::FileStream(path.string(), metagen::FileStream::Mode::Read),
                 metagen::StreamError);
}

TEST(FileStream, ReadsAndWritesMayFollowEachOtherWithoutASeek) {
    const auto path =
        std::filesystem::temp_directory_path() / ("meta_stream_rw_" + std::to_string(getpid()));
    {
        metagen::FileStream out(path.string(), metagen::FileStream::Mode::CreateWrite);
        out.Write(B({'a', 'b', 'c', 'd', 'e', 'f'}));
    }
    {
        metagen::FileStream io(path.string(), metagen::FileStream::Mode::ReadWrite);
        std::array<uint8_t, 2> two{};
        ASSERT_EQ(io.Read(two), 2u);
        EXPECT_EQ(two[0], 'a');
        // Reads and writes share one position: the read takes offsets 0 and 1, this write covers 2
        // and 3, and the next read gets 4 and 5.
        io.Write(B({'X', 'Y'}));      // straight after a read
        ASSERT_EQ(io.Read(two), 2u);  // straight after a write
        EXPECT_EQ(two[0], 'e');
        EXPECT_EQ(two[1], 'f');
    }
    {
        metagen::FileStream in(path.string(), metagen::FileStream::Mode::Read);
        std::array<uint8_t, 6> all{};
        ASSERT_EQ(in.Read(all), 6u);
        EXPECT_EQ(std::string(all.begin(), all.end()), "abXYef");
    }
    std::filesystem::remove(path);
}

}  // namespace
