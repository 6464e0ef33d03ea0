#include "game/persist/Persister.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <random>
#include <system_error>

#include "game/autogen/AutogenBundle.h"
#include "game/meta/MemoryStream.h"
#include "game/meta/Meta.h"
#include "game/meta/MsgPackDataReader.h"
#include "game/meta/MsgPackDataWriter.h"
#include "game/persist/AES.h"
#include "game/util/Extensions.h"
#include "game/util/Log.h"
#include "game/util/StorageError.h"
#include "game/util/Text.h"

namespace game {

namespace {

namespace fs = std::filesystem;

void CreateParentDirectory(const std::string& file_path) {
    const fs::path dir = fs::path(file_path).parent_path();
    if (dir.empty()) {
        return;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        throw fs::filesystem_error("create directory", dir, ec);
    }
}

void RemoveQuietly(SaveFileOps& files, const std::string& path) {
    const int saved = errno;
    files.Unlink(path.c_str());
    errno = saved;
}

// The record's MessagePack form, or the sync error's code.
metagen::MetaIoError Encode(const DataSave& data, metagen::MemoryStream& plain) {
    metagen::MsgPackDataWriter writer(plain);
    const auto ctx = metagen::MetaSyncContext::NewForWrite(writer);
    // A write pass only reads the record; syncFields serves both directions, hence the cast.
    return metagen::Meta::SyncSafe(ctx, const_cast<DataSave&>(data),
                                   metagen::MetaSyncFieldOpts::NONE);
}

}  // namespace

std::string Persister::TemporaryPath(const std::string& file_path) {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_real_distribution<float> unit(0.0F, 1.0F);
    return file_path + ".~" + ToText(unit(generator));
}

PersistError Persister::SaveToFile(const DataSave& data, const std::string& file_path,
                                   const std::string& secret, SaveFileOps& files) {
    const PersistError r = DoSaveToFile(data, file_path, TemporaryPath(file_path), secret, files);
    Log::Info("Saved to file: " + file_path + ", " + r.ToString());
    return r;
}

PersistError Persister::DoSaveToFile(const DataSave& data, const std::string& file_path,
                                     const std::string& file_path_tmp, const std::string& secret,
                                     SaveFileOps& files) {
    if (secret.empty()) {
        return {PersistCode::NO_SECRET, "secret is empty", 0};
    }
    std::lock_guard lock(SaveLock);
    int64_t bytes = 0;
    bool tmpWritten = false;
    try {
        CreateParentDirectory(file_path);
        CreateParentDirectory(file_path_tmp);

        metagen::MemoryStream plain;
        if (const auto err = Encode(data, plain); err != metagen::MetaIoError::NONE) {
            return {PersistCode::DATA_ERR,
                    "Data write error: " + std::string(metagen::MetaIoErrorName(err)), 0};
        }
        plain.SetPosition(0);
        metagen::MemoryStream cipher;
        const int n = AES::Encrypt(plain, cipher, secret);
        if (n == 0) {
            return {PersistCode::DATA_ERR, "Data error: empty data", 0};
        }
        tmpWritten = true;
        files.WriteSynced(file_path_tmp, cipher.GetBuffer(), "Can't create file: " + file_path_tmp);
        // The count is reported from here on: a failure before the cipher text is in the
        // temporary file (creating, writing, syncing it) saved nothing and counts nothing.
        bytes = static_cast<int64_t>(plain.Position());
        // One atomic step replaces the old save; there is no moment without a save file.
        if (files.Rename(file_path_tmp.c_str(), file_path.c_str()) != 0) {
            throw StorageError::FromErrno(errno, "rename " + file_path_tmp + " to " + file_path);
        }
        tmpWritten = false;
        files.SyncDirectory(fs::path(file_path).parent_path());
        return {PersistCode::OK, std::nullopt, bytes};
    } catch (const std::exception& e) {
        if (tmpWritten) {
            // A half-written temporary only takes space (on a full disk, the space the next try
            // needs); the save file itself was never touched.
            RemoveQuietly(files, file_path_tmp);
        }
        const PersistCode code = Extensions::IsStorageFullException(e)
                                     ? PersistCode::IO_ERR_DISK_FULL
                                     : PersistCode::IO_ERR;
        return {code, "IO write error: " + std::string(e.what()), bytes};
    } catch (...) {
        if (tmpWritten) {
            RemoveQuietly(files, file_path_tmp);
        }
        return {PersistCode::IO_ERR, "IO write error: unknown error", bytes};
    }
}

PersistError Persister::LoadFromFile(DataSave& data, const std::string& file_path,
                                     const std::string& secret, SaveFileOps& files) {
    PersistError r;
    std::error_code ec;
    // Only a file known to be missing is "no file": one that cannot even be looked at goes on to
    // the open and fails there as an I/O error, which keeps it from being saved over unread.
    if (!fs::exists(file_path, ec) && !ec) {
        r = {PersistCode::NO_FILE, std::nullopt, 0};
    } else {
        try {
            const std::string openError = "Can't open file for read: " + file_path;
            if (secret.empty()) {
                // A file that cannot be opened is reported as such even without a password;
                // one that opens is not read at all.
                files.CheckOpensForRead(file_path, openError);
                r = {PersistCode::NO_SECRET, "Sekret is empty", 0};
            } else {
                const std::vector<uint8_t> file =
                    files.ReadAll(file_path, kMaxFileBytes, openError);
                metagen::MemoryStream cipher(file);
                metagen::MemoryStream plain;
                AES::Decrypt(cipher, plain, secret);
                plain.SetPosition(0);
                metagen::MsgPackDataReader reader(plain);
                const auto ctx =
                    metagen::MetaSyncContext::NewForRead(&AutogenBundle::createById, reader);
                const auto err =
                    metagen::Meta::SyncSafe(ctx, data, metagen::MetaSyncFieldOpts::NONE);
                if (err != metagen::MetaIoError::NONE) {
                    r = {PersistCode::DATA_ERR,
                         "MsgPackDataReader read error: " +
                             std::string(metagen::MetaIoErrorName(err)),
                         0};
                } else {
                    // Whatever follows the record is padding, ours or another writer's; the
                    // reader stops at the record's end and never looks at it.
                    r = {PersistCode::OK, std::nullopt, static_cast<int64_t>(plain.Position())};
                }
            }
        } catch (const std::exception& e) {
            r = {PersistCode::IO_ERR, std::string(e.what()), 0};
        } catch (...) {
            r = {PersistCode::IO_ERR, "unknown error", 0};
        }
    }
    Log::Info("Loading from file: " + file_path + "(" + r.ToString() + ")");
    return r;
}

}  // namespace game
