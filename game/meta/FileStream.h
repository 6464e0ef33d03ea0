#pragma once

#include <cstdio>
#include <string>

#include "game/meta/Stream.h"

namespace metagen {

// A seekable stream over a file. Opening failures throw StreamError naming the path.
class FileStream final : public Stream {
public:
    enum class Mode { Read, CreateWrite, ReadWrite };

    FileStream(const std::string& path, Mode mode);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    bool CanRead() const override { return mode_ != Mode::CreateWrite; }
    bool CanWrite() const override { return mode_ != Mode::Read; }
    bool CanSeek() const override { return true; }

    size_t Length() const override;
    size_t Position() const override;
    void SetPosition(size_t pos) override;
    void SetLength(size_t length) override;

    size_t Read(std::span<uint8_t> dst) override;
    void Write(std::span<const uint8_t> src) override;
    void Flush() override;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    Mode mode_;
    std::FILE* file_ = nullptr;
    // The C library needs a flush or a seek between a write and a read on one file.
    enum class LastOp { None, Read, Write };
    LastOp last_ = LastOp::None;
};

}  // namespace metagen
