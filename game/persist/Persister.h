#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "game/autogen/DataRecords.h"
#include "game/persist/PersistError.h"
#include "game/persist/SaveFileOps.h"

namespace game {

// Writes one DataSave to the save file and reads it back. The file is the record's MessagePack
// form, zero-padded to whole blocks and enciphered (AES); it has no header. Every outcome is a
// PersistError, never a raised error, and each call logs one line.
//
// A save never loses the previous one: the new file is written under a temporary name beside
// the save, flushed and synced, renamed over the save file (atomic on POSIX) and the directory is
// synced, so a crash at any moment leaves the old or the new save in place.
class Persister {
public:
    // Serialises whole saves (encoding, writing, replacing), whichever thread asks.
    static inline std::mutex SaveLock;

    // Anything larger is not a save of this game; it is refused before it is read in.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    static PersistError SaveToFile(const DataSave& data, const std::string& file_path,
                                   const std::string& secret,
                                   SaveFileOps& files = SaveFileOps::System());
    static PersistError DoSaveToFile(const DataSave& data, const std::string& file_path,
                                     const std::string& file_path_tmp, const std::string& secret,
                                     SaveFileOps& files = SaveFileOps::System());
    // Fills data. After a failure data holds whatever was read before it; callers discard it.
    static PersistError LoadFromFile(DataSave& data, const std::string& file_path,
                                     const std::string& secret,
                                     SaveFileOps& files = SaveFileOps::System());

    // file_path + ".~" + a random number between 0 and 1.
    static std::string TemporaryPath(const std::string& file_path);
};

}  // namespace game
