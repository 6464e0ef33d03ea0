#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace game {

// The file system calls a save goes through, one virtual per POSIX call with the POSIX contract
// (-1 and errno on failure). The store uses System(); a test derives from it and overrides a
// call to make the storage fill up or fail at a chosen point.
class SaveFileOps {
public:
    virtual ~SaveFileOps() = default;

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* data, size_t size);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);

    static SaveFileOps& System();

    // Whole-file helpers over the calls above. Failures raise StorageError carrying errno, so
    // that a full storage can be told from other failures.

    // Creates or truncates path, writes data, flushes it to the device and closes it.
    void WriteSynced(const std::filesystem::path& path, std::span<const uint8_t> data,
                     const std::string& createError);
    // Flushes a directory's entries (a rename inside it) to the device.
    void SyncDirectory(const std::filesystem::path& dir);
    // Opens path for reading and closes it again; raises like ReadAll when it cannot be opened.
    void CheckOpensForRead(const std::filesystem::path& path, const std::string& openError);
    // Copies from into a new file to, byte for byte, flushed to the device. False, with nothing
    // touched, when to exists already; on any other failure the partial copy is removed.
    bool CopyToNewFile(const std::filesystem::path& from, const std::filesystem::path& to);
    // The whole file; more than maxBytes raises StorageError (EFBIG).
    std::vector<uint8_t> ReadAll(const std::filesystem::path& path, size_t maxBytes,
                                 const std::string& openError);

private:
    // Reads fd to its end in chunks, handing each to sink; a failed read raises.
    template <class Sink>
    void ReadChunks(int fd, const std::filesystem::path& path, Sink&& sink);
};

}  // namespace game
