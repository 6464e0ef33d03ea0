/*
 * Puts a file in place in one step by writing a temporary, syncing it and renaming it over the
 * target. The order is what protects the contents: the data has to be on disk before the rename
 * exposes it, and the folder is synced last so that the rename itself lasts.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

bool WriteAll(int fd, std::span<const unsigned char> data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // A signal can interrupt write before it transfers anything; that is no failure, so
            // the same range is tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void SyncDirectory(const std::filesystem::path& dir) {
    // A bare file name has an empty parent path, which means the working directory.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const unsigned char> data,
                         std::string& error) {
    const std::filesystem::path tmp = path.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    // close may overwrite errno, so the cause is kept for the message first.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        error = "cannot write " + tmp.string() + ": " + std::strerror(savedErrno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    SyncDirectory(path.parent_path());
    return true;
}

}  // namespace engine
