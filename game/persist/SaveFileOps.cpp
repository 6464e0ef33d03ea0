/*
 * Builds whole-file reads, writes and copies out of single POSIX calls, each of which either
 * finishes or throws a StorageError made from errno. The helpers go through the virtual calls, so
 * an override sees their opens, reads, writes, syncs and closes; fstat is called directly. A guard
 * owns each descriptor from its opening, and the paths that write take it back to close it and
 * check the result. errno carries the cause from the failing call to the throw, so nothing may
 * change it in between.
 */
#include "game/persist/SaveFileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "game/util/StorageError.h"

namespace game {

namespace {

// Call this straight after the failing call or after setting errno by hand, since the error is
// built from the value errno has on entry.
[[noreturn]] void Fail(const std::string& what) {
    throw StorageError::FromErrno(errno, what);
}

// Closes fd when the helper leaves early; the normal path closes explicitly to see the error.
class FdGuard {
public:
    FdGuard(SaveFileOps& ops, int fd) : _ops(ops), _fd(fd) {}
    ~FdGuard() {
        if (_fd >= 0) {
            // Close may set errno itself. Restoring it keeps the first cause readable after
            // unwinding, as the handler in CopyToNewFile expects.
            const int saved = errno;
            _ops.Close(_fd);
            errno = saved;
        }
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    // Ownership ends before the caller closes, so a failing close is not followed by a second one
    // in the destructor, which could hit a descriptor number that another thread has since been
    // given.
    int Release() {
        const int fd = _fd;
        _fd = -1;
        return fd;
    }

private:
    SaveFileOps& _ops;
    int _fd;
};

// A write may take fewer bytes than offered, so the loop advances by what was taken: of 10000
// bytes, a first write of 8192 leaves 1808 for the next call. Empty data makes no call.
void WriteAll(SaveFileOps& ops, int fd, const uint8_t* data, size_t size,
              const std::filesystem::path& path) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ops.Write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                // A signal arrived before any byte was taken, so the same range is offered again.
                continue;
            }
            Fail("write " + path.string());
        }
        if (n == 0) {
            // A write that takes nothing and reports nothing: treat it as the storage being full.
            errno = ENOSPC;
            Fail("write " + path.string());
        }
        done += static_cast<size_t>(n);
    }
}

}  // namespace

int SaveFileOps::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t SaveFileOps::Read(int fd, void* data, size_t size) {
    return ::read(fd, data, size);
}
ssize_t SaveFileOps::Write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}
int SaveFileOps::Fsync(int fd) {
    return ::fsync(fd);
}
int SaveFileOps::Close(int fd) {
    return ::close(fd);
}
int SaveFileOps::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int SaveFileOps::Unlink(const char* path) {
    return ::unlink(path);
}

SaveFileOps& SaveFileOps::System() {
    static SaveFileOps system;
    return system;
}

void SaveFileOps::WriteSynced(const std::filesystem::path& path, std::span<const uint8_t> data,
                              const std::string& createError) {
    // O_TRUNC drops the old content at once, and a later failure leaves the file empty or partial
    // without removing it, so path must be one the caller can afford to lose.
    const int fd = Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail(createError);
    }
    FdGuard guard(*this, fd);
    WriteAll(*this, fd, data.data(), data.size(), path);
    if (Fsync(fd) != 0) {
        Fail("fsync " + path.string());
    }
    // close reports late write errors on some file systems (NFS, quota), so it is checked.
    if (Close(guard.Release()) != 0) {
        Fail("close " + path.string());
    }
}

void SaveFileOps::SyncDirectory(const std::filesystem::path& dir) {
    // The parent path of a bare file name is empty, which open would reject; such a file lives in
    // the current directory.
    const std::filesystem::path target = dir.empty() ? std::filesystem::path(".") : dir;
    const int fd = Open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        Fail("open directory " + target.string());
    }
    FdGuard guard(*this, fd);
    // Some file systems cannot sync a directory and say so with EINVAL; nothing more can be done
    // there, and the rename itself has happened.
    if (Fsync(fd) != 0 && errno != EINVAL) {
        Fail("fsync directory " + target.string());
    }
}

void SaveFileOps::CheckOpensForRead(const std::filesystem::path& path,
                                    const std::string& openError) {
    const int fd = Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        Fail(openError);
    }
    FdGuard guard(*this, fd);
    // POSIX opens a directory for reading; only reading it fails, so say it here.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        Fail(openError);
    }
}

bool SaveFileOps::CopyToNewFile(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    // The source is opened first, so one that cannot be opened raises before the new file is
    // created.
    const int in = Open(from.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (in < 0) {
        Fail("open " + from.string());
    }
    FdGuard inGuard(*this, in);
    // O_EXCL makes the existence test and the creation a single step, so a file that appears at
    // the last moment is not overwritten.
    const int out = Open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        if (errno == EEXIST) {
            return false;
        }
        Fail("create " + to.string());
    }
    // From here on the new file is one this call created, so the handler may delete it. The guard
    // lives inside the try, so the descriptor is closed before the unlink.
    try {
        FdGuard outGuard(*this, out);
        ReadChunks(in, from,
                   [&](const uint8_t* chunk, size_t n) { WriteAll(*this, out, chunk, n, to); });
        if (Fsync(out) != 0) {
            Fail("fsync " + to.string());
        }
        if (Close(outGuard.Release()) != 0) {
            Fail("close " + to.string());
        }
    } catch (...) {
        // A copy that is not whole is worse than none: it would pass for the player's save.
        const int saved = errno;
        Unlink(to.c_str());
        errno = saved;
        throw;
    }
    return true;
}

std::vector<uint8_t> SaveFileOps::ReadAll(const std::filesystem::path& path, size_t maxBytes,
                                          const std::string& openError) {
    const int fd = Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        Fail(openError);
    }
    FdGuard guard(*this, fd);
    std::vector<uint8_t> bytes;
    ReadChunks(fd, path, [&](const uint8_t* chunk, size_t n) {
        // Tested before the chunk is appended, so the buffer never holds more than maxBytes; a
        // file of exactly maxBytes passes. Counting while reading also covers a file that grows
        // meanwhile.
        if (bytes.size() + n > maxBytes) {
            errno = EFBIG;
            Fail("read " + path.string() + " (larger than " + std::to_string(maxBytes) + " bytes)");
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    });
    return bytes;
}

// Only a read of zero bytes ends the loop, so short reads are harmless and an empty file never
// calls sink. The chunk is reused, so sink must take what it needs before returning. What sink
// throws passes through to the caller, whose guard closes fd.
template <class Sink>
void SaveFileOps::ReadChunks(int fd, const std::filesystem::path& path, Sink&& sink) {
    uint8_t chunk[8192];
    while (true) {
        const ssize_t n = Read(fd, chunk, sizeof(chunk));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("read " + path.string());
        }
        if (n == 0) {
            return;
        }
        sink(chunk, static_cast<size_t>(n));
    }
}

}  // namespace game
