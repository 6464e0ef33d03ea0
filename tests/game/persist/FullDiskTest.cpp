/*
 * Checks that a save which fails part way leaves the previous one loadable and no temporary file
 * behind. Persister takes its file operations as an object, and FailingOps makes one chosen step
 * fail with a chosen errno while passing the others on to the system. A table of cases runs
 * through opening, writing, syncing, closing, renaming and the directory sync. The last test
 * repeats the check on a small file system that is really full.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "game/persist/Persister.h"
#include "tests/game/persist/PersistTestSupport.h"

namespace game {
namespace {

using test::FilesStartingWith;
using test::SaveOf;
using test::TypicalState;

// Real file operations, except that one call on the temporary file (or on the directory sync
// after the rename) fails with a chosen errno, the way a full or failing storage answers.
class FailingOps : public SaveFileOps {
public:
    // DirectorySync has no operation of its own: it is an Fsync on a descriptor that was opened
    // with O_DIRECTORY.
    enum class Call { Open, Write, Fsync, Close, Rename, DirectorySync };

    // The budget is the number of bytes the temporary file accepts before writes fail. It matters
    // only for Call::Write.
    FailingOps(Call call, int err, size_t budget) : _call(call), _err(err), _budget(budget) {}

    int Open(const char* path, int flags, mode_t mode) override {
        const bool tmp = IsTemporary(path);
        if (tmp && _call == Call::Open) {
            return Fail();
        }
        const int fd = SaveFileOps::Open(path, flags, mode);
        // Write, Fsync and Close see only a descriptor, so it is recorded here what each one
        // refers to.
        if (fd >= 0 && tmp) {
            _tmpFds.insert(fd);
        }
        if (fd >= 0 && (flags & O_DIRECTORY) != 0) {
            _dirFds.insert(fd);
        }
        return fd;
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (_call == Call::Write && _tmpFds.contains(fd)) {
            if (_budget == 0) {
                return Fail();
            }
            // The storage takes what room is left, then refuses the rest.
            const size_t n = std::min(size, _budget);
            _budget -= n;
            return SaveFileOps::Write(fd, data, n);
        }
        return SaveFileOps::Write(fd, data, size);
    }
    int Fsync(int fd) override {
        if ((_call == Call::Fsync && _tmpFds.contains(fd)) ||
            (_call == Call::DirectorySync && _dirFds.contains(fd))) {
            return Fail();
        }
        return SaveFileOps::Fsync(fd);
    }
    int Close(int fd) override {
        // Decided before the descriptor is forgotten. The numbers are erased because the system
        // may give them to another file after the close.
        const bool failIt = _call == Call::Close && _tmpFds.contains(fd);
        _tmpFds.erase(fd);
        _dirFds.erase(fd);
        // The descriptor is really closed even when a failure is reported, so nothing leaks. Fail
        // comes afterwards, so the real close cannot overwrite its errno.
        const int r = SaveFileOps::Close(fd);
        return failIt ? Fail() : r;
    }
    int Rename(const char* from, const char* to) override {
        return _call == Call::Rename ? Fail() : SaveFileOps::Rename(from, to);
    }

private:
    static bool IsTemporary(const char* path) { return std::strstr(path, ".~") != nullptr; }
    // Answers as a system call does, with -1 and the reason in errno. The test later looks for
    // that reason's text in the error description.
    int Fail() {
        errno = _err;
        return -1;
    }

    Call _call;
    int _err;
    size_t _budget;
    std::set<int> _tmpFds;
    std::set<int> _dirFds;
};

struct FailureCase {
    const char* name;
    FailingOps::Call call;
    int err;
    size_t budget;
    PersistCode expected;
    bool replaced;  // the new save is in place all the same
    bool counted;   // the cipher text reached the temporary file, so the plain length is reported
};

class SaveFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SaveFailureTest, PreviousSaveStaysLoadableAndNoTemporaryRemains) {
    const FailureCase& c = GetParam();
    test::TempDir dir;
    const std::string file = dir.File("game.dat");
    const DataSave before = SaveOf(TypicalState(1));
    const DataSave after = SaveOf(TypicalState(2));
    ASSERT_TRUE(Persister::SaveToFile(before, file, "secret").IsOk());

    // Only the second save gets the failing operations; the first must succeed to leave a file
    // worth keeping.
    FailingOps ops(c.call, c.err, c.budget);
    const PersistError r = Persister::SaveToFile(after, file, "secret", ops);
    EXPECT_EQ(r.Code, c.expected) << r.ToString();
    ASSERT_TRUE(r.Description.has_value());
    // Finding the text at index 0 means the description starts with it.
    EXPECT_EQ(r.Description->rfind("IO write error: ", 0), 0U) << *r.Description;
    EXPECT_NE(r.Description->find(std::strerror(c.err)), std::string::npos) << *r.Description;
    // The plain length is reported only once the cipher text is in the temporary file.
    const int64_t plainLength = Persister::SaveToFile(after, dir.File("plain.dat"), "secret").Bytes;
    ASSERT_GT(plainLength, 0);
    EXPECT_EQ(r.Bytes, c.counted ? plainLength : 0);

    DataSave loaded;
    ASSERT_TRUE(Persister::LoadFromFile(loaded, file, "secret").IsOk());
    // A failed directory sync comes after the rename, so the new save is already in place although
    // an error is returned.
    EXPECT_EQ(loaded, c.replaced ? after : before);
    EXPECT_EQ(FilesStartingWith(dir.path(), "game.dat"), std::vector<std::string>{"game.dat"});
}

using Call = FailingOps::Call;
// ENOSPC and EDQUOT mean a full disk at whichever step they occur; the other errno values give the
// general IO_ERR. The length is counted only for the rename and the directory sync. A failed sync
// or close of the temporary file still reports 0 bytes.
INSTANTIATE_TEST_SUITE_P(Persister, SaveFailureTest,
                         ::testing::Values(FailureCase{"FullAtFirstWrite", Call::Write, ENOSPC, 0,
                                                       PersistCode::IO_ERR_DISK_FULL, false, false},
                                           FailureCase{"FullMidFile", Call::Write, ENOSPC, 40,
                                                       PersistCode::IO_ERR_DISK_FULL, false, false},
                                           FailureCase{"QuotaMidFile", Call::Write, EDQUOT, 17,
                                                       PersistCode::IO_ERR_DISK_FULL, false, false},
                                           FailureCase{"FullAtCreate", Call::Open, ENOSPC, 0,
                                                       PersistCode::IO_ERR_DISK_FULL, false, false},
                                           FailureCase{"FullAtSync", Call::Fsync, ENOSPC, 0,
                                                       PersistCode::IO_ERR_DISK_FULL, false, false},
                                           FailureCase{"QuotaAtClose", Call::Close, EDQUOT, 0,
                                                       PersistCode::IO_ERR_DISK_FULL, false, false},
                                           FailureCase{"DeviceErrorAtWrite", Call::Write, EIO, 0,
                                                       PersistCode::IO_ERR, false, false},
                                           FailureCase{"NoPermissionAtCreate", Call::Open, EACCES,
                                                       0, PersistCode::IO_ERR, false, false},
                                           FailureCase{"RenameRefused", Call::Rename, EXDEV, 0,
                                                       PersistCode::IO_ERR, false, true},
                                           FailureCase{"DirectorySyncFails", Call::DirectorySync,
                                                       EIO, 0, PersistCode::IO_ERR, true, true}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters and digits.
                             return std::string(info.param.name);
                         });

// The same on a real file system that really fills up: a 64 KiB tmpfs. Mounting needs root and
// a mount namespace that allows it; elsewhere the test is skipped and the table above stands.
class TinyTmpfs {
public:
    explicit TinyTmpfs(const std::filesystem::path& where) : _where(where) {
        std::filesystem::create_directories(where);
        // A refused mount is recorded and not thrown, so the test can skip itself.
        _mounted = ::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~TinyTmpfs() {
        if (_mounted) {
            ::umount2(_where.c_str(), MNT_DETACH);
        }
    }
    // A copy would unmount the same place a second time when destroyed.
    TinyTmpfs(const TinyTmpfs&) = delete;
    TinyTmpfs& operator=(const TinyTmpfs&) = delete;
    bool mounted() const { return _mounted; }

private:
    std::filesystem::path _where;
    bool _mounted = false;
};

// Writes into path until the file system has no room left.
void FillUp(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::vector<char> chunk(4096, 'x');
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    // Saved before the close, which may change errno.
    const int err = errno;
    ::close(fd);
    // A failed assertion here returns from this helper only; the calling test goes on.
    ASSERT_EQ(err, ENOSPC);
}

TEST(FullDiskTest, RealFullFileSystemGivesDiskFullAndKeepsThePreviousSave) {
    test::TempDir dir;
    // Declared after dir, so it is unmounted before the directory below it is removed.
    TinyTmpfs tmpfs(dir.path() / "tiny");
    if (!tmpfs.mounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
    }
    const std::string file = (dir.path() / "tiny" / "game.dat").string();
    const DataSave before = SaveOf(TypicalState(1));
    ASSERT_TRUE(Persister::SaveToFile(before, file, "secret").IsOk());
    // Filling follows the first save, which still needs room for its own file.
    FillUp(dir.path() / "tiny" / "filler");

    DataGame big = TypicalState(2);
    for (uint32_t i = 0; i < 3000; ++i) {
        // The 3000 extra numbers make this save far larger than the first, so it cannot fit in
        // whatever space is left.
        big.progress.sequence.push_back(100000 + i);
    }
    // Uses the ordinary file operations, so here the error comes from the system itself.
    const PersistError r = Persister::SaveToFile(SaveOf(big), file, "secret");
    EXPECT_EQ(r.Code, PersistCode::IO_ERR_DISK_FULL) << r.ToString();

    DataSave loaded;
    ASSERT_TRUE(Persister::LoadFromFile(loaded, file, "secret").IsOk());
    EXPECT_EQ(loaded, before);
    EXPECT_EQ(FilesStartingWith(dir.path() / "tiny", "game.dat"),
              std::vector<std::string>{"game.dat"});
}

}  // namespace
}  // namespace game
