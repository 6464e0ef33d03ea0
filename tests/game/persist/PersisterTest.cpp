/*
 * Checks how Persister writes a pair of game states to an encrypted file and reads it back. The
 * round trip comes first, with the byte counts, the padding to cipher blocks and the files left in
 * the directory. The failure tests then pin which error code wins when several things are wrong at
 * once, and parts of the message text. The last test goes around SaveToFile, encrypting its own
 * bytes with AES and writing them raw, to show where the reader stops.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "game/meta/MemoryStream.h"
#include "game/persist/AES.h"
#include "game/persist/Persister.h"
#include "tests/game/persist/PersistTestSupport.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using test::FilesStartingWith;
using test::ReadBytes;
using test::SaveOf;
using test::TypicalState;

class PersisterTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Must stay declared after dir, because members are initialised in order of declaration and
    // this path is built from dir.
    std::string file = dir.File("game.dat");
};

TEST_F(PersisterTest, SaveThenLoadGivesEqualRecordsAndByteCounts) {
    // The two salts differ so that a load which swapped or merged the local and remote records
    // would not compare equal.
    const DataSave saved = SaveOf(TypicalState(1), TypicalState(2));
    const PersistError w = Persister::SaveToFile(saved, file, "secret");
    ASSERT_TRUE(w.IsOk()) << w.ToString();
    EXPECT_GT(w.Bytes, 57);

    DataSave loaded;
    const PersistError r = Persister::LoadFromFile(loaded, file, "secret");
    ASSERT_TRUE(r.IsOk()) << r.ToString();
    EXPECT_EQ(r.Bytes, w.Bytes);
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(r.ToString(), "OK, " + std::to_string(r.Bytes) + " bytes");
}

// Bytes counts the plain record, while the file grows in 16-byte cipher blocks: 57 is padded up to
// 64, 64 fills four blocks exactly and gains no extra one, and 65 needs a fifth, giving 80.
TEST_F(PersisterTest, FileIsTheCipherTextOfWholeBlocks) {
    struct Case {
        std::string extId;
        int64_t plain;
        size_t file;
    };
    // The default pair is 57 bytes; a 7-character extId adds 7.
    for (const Case& c : {Case{"", 57, 64}, Case{"abcdefg", 64, 64}, Case{"abcdefgh", 65, 80}}) {
        DataSave save;
        save.local.extId = c.extId;
        const PersistError w = Persister::SaveToFile(save, file, "secret");
        ASSERT_TRUE(w.IsOk()) << w.ToString();
        EXPECT_EQ(w.Bytes, c.plain);
        EXPECT_EQ(ReadBytes(file).size(), c.file) << "extId " << c.extId;
    }
}

TEST_F(PersisterTest, SuccessfulSaveLeavesNoTemporaryOrBackupFile) {
    // The first pass creates the file and the next two replace an existing one, so both ways of
    // saving are covered.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Persister::SaveToFile(SaveOf(TypicalState(i)), file, "secret").IsOk());
    }
    EXPECT_EQ(FilesStartingWith(dir.path(), "game.dat"), std::vector<std::string>{"game.dat"});
}

TEST_F(PersisterTest, SaveCreatesMissingDirectories) {
    const std::string nested = dir.File("a/b/c/game.dat");
    ASSERT_TRUE(Persister::SaveToFile(DataSave(), nested, "secret").IsOk());
    DataSave loaded;
    EXPECT_TRUE(Persister::LoadFromFile(loaded, nested, "secret").IsOk());
}

TEST_F(PersisterTest, TemporaryNameIsBesideTheSaveWithARandomFraction) {
    const std::string tmp = Persister::TemporaryPath(file);
    ASSERT_EQ(tmp.rfind(file + ".~", 0), 0U) << tmp;
    // Skips the two characters of ".~" after the save's path; std::stod throws if no number
    // follows, which also fails the test.
    const double fraction = std::stod(tmp.substr(file.size() + 2));
    EXPECT_GE(fraction, 0.0);
    EXPECT_LT(fraction, 1.0);
}

TEST_F(PersisterTest, MissingFileIsNoFileAndLogged) {
    engine::test::LogCapture log;
    DataSave loaded;
    const PersistError r = Persister::LoadFromFile(loaded, file, "secret");
    EXPECT_EQ(r.Code, PersistCode::NO_FILE);
    EXPECT_EQ(r.ToString(), "NO_FILE()");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Loading from file: " + file + "(NO_FILE())"));
}

TEST_F(PersisterTest, EmptySecretIsRefusedBothWays) {
    engine::test::LogCapture log;
    const PersistError w = Persister::SaveToFile(DataSave(), file, "");
    EXPECT_EQ(w.Code, PersistCode::NO_SECRET);
    EXPECT_EQ(w.ToString(), "NO_SECRET(secret is empty)");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Saved to file: " + file + ", NO_SECRET("));

    // A good save has to exist first, so that the load below is refused for its password and not
    // for a missing file. The message on load is worded differently from the one on save, and both
    // are compared exactly.
    ASSERT_TRUE(Persister::SaveToFile(DataSave(), file, "secret").IsOk());
    DataSave loaded;
    const PersistError r = Persister::LoadFromFile(loaded, file, "");
    EXPECT_EQ(r.Code, PersistCode::NO_SECRET);
    EXPECT_EQ(r.Description, "Sekret is empty");
}

// Real file operations, except that opening the save file fails.
class UnopenableSave : public SaveFileOps {
public:
    // Fails the way the system call does, with -1 and errno set. The match is on the end of the
    // path, so a name with anything after "game.dat", such as a temporary one, still reaches the
    // real Open.
    int Open(const char* path, int flags, mode_t mode) override {
        if (std::string(path).ends_with("game.dat")) {
            errno = EACCES;
            return -1;
        }
        return SaveFileOps::Open(path, flags, mode);
    }
};

TEST_F(PersisterTest, EmptySecretOnLoadIsCheckedAfterOpeningAndBeforeReading) {
    // A file too large to be read in: without a password it is never read, so the password is
    // what is reported.
    test::WriteBytes(file, {});
    // Growing the file puts it one cipher block past the limit without the test having to build a
    // buffer of that size.
    std::filesystem::resize_file(file, Persister::kMaxFileBytes + AES::kBlockSize);
    DataSave loaded;
    const PersistError noSecret = Persister::LoadFromFile(loaded, file, "");
    EXPECT_EQ(noSecret.ToString(), "NO_SECRET(Sekret is empty)");

    // A file that cannot be opened fails on that first, password or not.
    UnopenableSave ops;
    for (const char* secret : {"", "secret"}) {
        const PersistError r = Persister::LoadFromFile(loaded, file, secret, ops);
        EXPECT_EQ(r.Code, PersistCode::IO_ERR) << r.ToString();
        EXPECT_EQ(r.Description->rfind("Can't open file for read: " + file, 0), 0U)
            << *r.Description;
    }
}

TEST_F(PersisterTest, WrongPasswordIsADataErrorNeverARaise) {
    ASSERT_TRUE(Persister::SaveToFile(SaveOf(TypicalState()), file, "right").IsOk());
    // Besides an unrelated word these are near misses: one character short, one trailing space,
    // and the right password reversed.
    for (const char* wrong : {"wrong", "righ", "right ", "thgir"}) {
        DataSave loaded;
        PersistError r;
        EXPECT_NO_THROW(r = Persister::LoadFromFile(loaded, file, wrong));
        EXPECT_EQ(r.Code, PersistCode::DATA_ERR) << wrong << ": " << r.ToString();
        EXPECT_EQ(r.Bytes, 0);
    }
}

TEST_F(PersisterTest, DirectoryInPlaceOfTheSaveFailsCleanly) {
    std::filesystem::create_directories(file);
    DataSave loaded;
    EXPECT_EQ(Persister::LoadFromFile(loaded, file, "secret").Code, PersistCode::IO_ERR);
    // The empty password makes no difference here: the directory is reported before the password
    // is looked at.
    EXPECT_EQ(Persister::LoadFromFile(loaded, file, "").Code, PersistCode::IO_ERR);
    const PersistError w = Persister::SaveToFile(DataSave(), file, "secret");
    EXPECT_EQ(w.Code, PersistCode::IO_ERR) << w.ToString();
    EXPECT_EQ(w.Description->rfind("IO write error: ", 0), 0U) << *w.Description;
    // The one name left is the directory itself, so the failed save has left no temporary file
    // beside it.
    EXPECT_EQ(FilesStartingWith(dir.path(), "game.dat"), std::vector<std::string>{"game.dat"});
}

TEST_F(PersisterTest, OversizedFileIsRefused) {
    test::WriteBytes(file, {});
    std::filesystem::resize_file(file, Persister::kMaxFileBytes + AES::kBlockSize);
    DataSave loaded;
    // The same oversized file as in the empty-password test, but with a password given the size is
    // what gets reported.
    const PersistError r = Persister::LoadFromFile(loaded, file, "secret");
    EXPECT_EQ(r.Code, PersistCode::IO_ERR);
    EXPECT_NE(r.Description->find("larger than"), std::string::npos) << r.ToString();
}

// Another writer may pad the record differently, or leave bytes of its own after it: the reader
// stops at the record's end, so whatever follows is never looked at.
TEST_F(PersisterTest, BytesAfterTheRecordAreIgnored) {
    const DataSave saved = SaveOf(TypicalState(1), TypicalState(2));
    ASSERT_TRUE(Persister::SaveToFile(saved, file, "secret").IsOk());
    std::vector<uint8_t> record;
    {
        metagen::MemoryStream cipher(ReadBytes(file));
        metagen::MemoryStream plain;
        AES::Decrypt(cipher, plain, "secret");
        DataSave probe;
        // The decrypted stream may still hold padding after the record. This load is done for its
        // byte count, which tells where the record ends and so where to cut.
        const PersistError r = Persister::LoadFromFile(probe, file, "secret");
        ASSERT_TRUE(r.IsOk()) << r.ToString();
        const auto all = plain.GetBuffer();
        record.assign(all.begin(), all.begin() + r.Bytes);
    }
    struct Tail {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The tails cover a part block, more than two whole blocks (40 bytes against 16), and a full
    // record that would itself decode, so a reader that carried on would have something valid to
    // find.
    const std::vector<Tail> tails = {
        {"pad bytes of another value", std::vector<uint8_t>(9, 0x20)},
        {"more than a block of zeros", std::vector<uint8_t>(40, 0)},
        {"a second record", record},
        {"text", {'e', 'n', 'd', ' ', 'o', 'f', ' ', 's', 'a', 'v', 'e'}},
    };
    for (const Tail& tail : tails) {
        std::vector<uint8_t> plainBytes = record;
        plainBytes.insert(plainBytes.end(), tail.bytes.begin(), tail.bytes.end());
        metagen::MemoryStream plain(plainBytes);
        metagen::MemoryStream cipher;
        // SaveToFile can't write a tail, so the record and tail are encrypted here with the
        // password that the load below uses.
        AES::Encrypt(plain, cipher, "secret");
        const auto cipherBytes = cipher.GetBuffer();
        test::WriteBytes(file, {cipherBytes.begin(), cipherBytes.end()});

        DataSave loaded;
        const PersistError r = Persister::LoadFromFile(loaded, file, "secret");
        ASSERT_TRUE(r.IsOk()) << tail.name << ": " << r.ToString();
        // The count is the record's length alone; the tail isn't included even though it was
        // decrypted from the same file.
        EXPECT_EQ(r.Bytes, static_cast<int64_t>(record.size())) << tail.name;
        EXPECT_EQ(loaded, saved) << tail.name;
    }
}

}  // namespace
}  // namespace game
