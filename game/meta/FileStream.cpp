/*
 * Implements the stream operations on a C FILE handle that the object owns from construction to
 * destruction. Reads and writes share one file position and the C library's buffer, so last_
 * remembers the latest transfer and each change of direction first flushes or seeks. Failing
 * library calls surface as StreamError, while using a stream against its mode is a
 * std::logic_error.
 */
#include "game/meta/FileStream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace metagen {

namespace {

const char* ModeString(FileStream::Mode mode) {
    switch (mode) {
        case FileStream::Mode::Read:
            return "rb";
        // "w+b" creates the file or empties an existing one; "r+b" below keeps the contents and
        // fails when the file does not exist.
        case FileStream::Mode::CreateWrite:
            return "w+b";
        case FileStream::Mode::ReadWrite:
            return "r+b";
    }
    return "rb";
}

}  // namespace

FileStream::FileStream(const std::string& path, Mode mode) : path_(path), mode_(mode) {
    file_ = std::fopen(path.c_str(), ModeString(mode));
    if (file_ == nullptr) {
        throw StreamError("Cannot open " + path + ": " + std::strerror(errno));
    }
}

FileStream::~FileStream() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

// Measured by seeking to the end and back, so the caller's position is kept. Buffered writes
// count, because the seek flushes them.
size_t FileStream::Length() const {
    const off_t here = ftello(file_);
    if (here < 0 || fseeko(file_, 0, SEEK_END) != 0) {
        throw StreamError("Cannot measure " + path_);
    }
    const off_t end = ftello(file_);
    fseeko(file_, here, SEEK_SET);
    return static_cast<size_t>(end);
}

size_t FileStream::Position() const {
    const off_t here = ftello(file_);
    if (here < 0) {
        throw StreamError("Cannot tell the position in " + path_);
    }
    return static_cast<size_t>(here);
}

void FileStream::SetPosition(size_t pos) {
    if (fseeko(file_, static_cast<off_t>(pos), SEEK_SET) != 0) {
        throw StreamError("Cannot seek in " + path_);
    }
}

void FileStream::SetLength(size_t length) {
    // Buffered bytes must reach the file before the cut; written out later, they could extend it
    // again.
    std::fflush(file_);
    if (ftruncate(fileno(file_), static_cast<off_t>(length)) != 0) {
        throw StreamError("Cannot resize " + path_);
    }
    // Shrinking to 40 bytes with the position at 100 moves it to 40; growing leaves it alone.
    if (Position() > length) {
        SetPosition(length);
    }
}

size_t FileStream::Read(std::span<uint8_t> dst) {
    if (!CanRead()) {
        throw std::logic_error("FileStream opened for writing only");
    }
    if (last_ == LastOp::Write && std::fflush(file_) != 0) {
        throw StreamError("Cannot flush " + path_ + ": " + std::strerror(errno));
    }
    last_ = LastOp::Read;
    const size_t n = std::fread(dst.data(), 1, dst.size(), file_);
    // A short count alone only means the end of the file, so the error flag decides whether to
    // throw.
    if (n < dst.size() && std::ferror(file_)) {
        throw StreamError("Cannot read " + path_);
    }
    return n;
}

void FileStream::Write(std::span<const uint8_t> src) {
    if (!CanWrite()) {
        throw std::logic_error("FileStream opened for reading only");
    }
    // Seeking by zero keeps the position but satisfies the C rule for writing after a read.
    if (last_ == LastOp::Read && fseeko(file_, 0, SEEK_CUR) != 0) {
        throw StreamError("Cannot seek in " + path_ + ": " + std::strerror(errno));
    }
    last_ = LastOp::Write;
    if (std::fwrite(src.data(), 1, src.size(), file_) != src.size()) {
        throw StreamError("Cannot write " + path_ + ": " + std::strerror(errno));
    }
}

void FileStream::Flush() {
    if (std::fflush(file_) != 0) {
        throw StreamError("Cannot flush " + path_ + ": " + std::strerror(errno));
    }
}

}  // namespace metagen
