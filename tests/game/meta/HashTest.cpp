/*
 * Pins the hash functions to known values for text, bytes, streams and files. The expected results
 * are written out as constants, so a change in the algorithm shows even if all its variants change
 * together.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/meta/Hash.h"
#include "game/meta/MemoryStream.h"
#include "tests/game/meta/Bytes.h"

namespace {

using game::Hash;

TEST(Hash, IsTheStandardCrc32AndItsMasks) {
    // The check value of CRC-32/ISO-HDLC.
    EXPECT_EQ(Hash::CRC32("123456789"), 0xCBF43926u);
    // The shorter forms keep the low bits of the full value: 28 bits of 0xCBF43926 are 0x0BF43926,
    // and 20 bits are 0x43926.
    EXPECT_EQ(Hash::CRC28("123456789"), 0x0BF43926u);
    EXPECT_EQ(Hash::CRC20("123456789"), 0x43926u);
    EXPECT_EQ(Hash::CRC32(""), 0u);
    const auto bytes = metatest::B({'1', '2', '3', '4', '5', '6', '7', '8', '9'});
    EXPECT_EQ(Hash::CRC32(bytes), 0xCBF43926u);
    EXPECT_EQ(Hash::CRC28(bytes), 0x0BF43926u);
    static_assert(Hash::CRC32Const("123456789") == 0xCBF43926u);
    EXPECT_EQ(Hash::CRC28Const("ConfBase"), Hash::CRC28("ConfBase"));
}

TEST(Hash, CharactersOutsideAsciiHashAsQuestionMarks) {
    EXPECT_EQ(Hash::CRC32("caf\xC3\xA9"), Hash::CRC32("caf?"));
    // The literal is split because a hex escape takes in all hex digits that follow, so the 1
    // would become part of \xAC.
    EXPECT_EQ(Hash::CRC32("\xE2\x82\xAC"
                          "1"),
              Hash::CRC32("?1"));
    // A character beyond the 16-bit range takes two UTF-16 units, so two marks.
    EXPECT_EQ(Hash::CRC32("\xF0\x9F\x98\x80"), Hash::CRC32("??"));
}

TEST(Hash, StreamsHashFromTheirPositionToTheEnd) {
    metagen::MemoryStream s(metatest::B({'x', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    // Starting at 1 leaves out the x, so the hash is that of the nine digits.
    s.SetPosition(1);
    EXPECT_EQ(Hash::CRC32(s), 0xCBF43926u);
    EXPECT_EQ(s.Position(), s.Length());
}

TEST(Hash, FilesAreCheckedAgainstAnExpectedCrc) {
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    const auto path =
        std::filesystem::temp_directory_path() / ("meta_hash_" + std::to_string(getpid()));
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is hashed.
    std::ofstream(path) << "123456789";
    EXPECT_EQ(Hash::CRC32File(path.string()), 0xCBF43926u);
    std::string logged;
    auto log = [&](const std::string& s) { logged = s; };
    EXPECT_TRUE(Hash::CheckFileCRC32(path.string(), 0xCBF43926u, log));
    EXPECT_EQ(logged, "");
    EXPECT_FALSE(Hash::CheckFileCRC32(path.string(), 5, log));
    // The message gives both values in decimal: 3421780262 is 0xCBF43926.
    EXPECT_EQ(logged, "File CRC32 error: " + path.string() + " 3421780262 VS 5");
    std::filesystem::remove(path);
    logged.clear();
    // A missing file also fails the check, but without a log line.
    EXPECT_FALSE(Hash::CheckFileCRC32(path.string(), 0xCBF43926u, log));
    EXPECT_EQ(logged, "");
}

}  // namespace
