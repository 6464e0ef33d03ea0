#include "game/persist/SaveFileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "game/util/StorageError.h"

namespace game {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw StorageError::FromErrno(errno, what);
}

// Closes fd when the helper leaves early; the normal path closes explicitly to see the error.
class FdGuard {
public:
    FdGuard(SaveFileOps& ops, int fd) : _ops(ops), _fd(fd) {}
    ~FdGuard() {
        if (_fd >= 0) {
            const int saved = errno;
            _ops.Close(_fd);
            errno = saved;
        }
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int Release() {
        const int fd = _fd;
        _fd = -1;
        return fd;
    }

private:
    SaveFileOps& _ops;
    int _fd;
};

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
    const int fd = Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail(createError);
    }
    FdGuard guard(*this, fd);
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = Write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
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
    if (Fsync(fd) != 0) {
        Fail("fsync " + path.string());
    }
    // close reports late write errors on some file systems (NFS, quota), so it is checked.
    if (Close(guard.Release()) != 0) {
        Fail("close " + path.string());
    }
}

void SaveFileOps::SyncDirectory(const std::filesystem::path& dir) {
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

std::vector<uint8_t> SaveFileOps::ReadAll(const std::filesystem::path& path, size_t maxBytes,
                                          const std::string& openError) {
    const int fd = Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        Fail(openError);
    }
    FdGuard guard(*this, fd);
    std::vector<uint8_t> bytes;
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
            break;
        }
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            errno = EFBIG;
            Fail("read " + path.string() + " (larger than " + std::to_string(maxBytes) + " bytes)");
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

}  // namespace game
