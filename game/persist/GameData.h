#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "game/autogen/DataRecords.h"
#include "game/persist/IPersistent.h"
#include "game/persist/KeptSaves.h"
#include "game/persist/PersistError.h"
#include "game/persist/SaveFileOps.h"

namespace game {

enum class LoadOrCreateStatus : int32_t { NEW = 1, LOAD = 2 };

// What the start-up load did; the load error stays visible even when a new state was created.
struct LoadOrCreateResult {
    LoadOrCreateStatus Status = LoadOrCreateStatus::NEW;
    game::PersistError PersistError;
    // The copy of the save file kept beside it because it was not taken as it was (see
    // KeptSaves); empty when none was needed or none could be made (GameData::KeepError).
    std::string KeptCopy;
};

// Owns the saved state of one player on one device: loads the save file (or starts a new state)
// and hands it to the registered persistent structures, builds a fresh state from them at every
// save and writes it. The save password is derived from the device identifier at run time.
//
// A player's save is never overwritten unread. When the save file cannot be read, when a holder
// refuses the state in it, or when the checks drop or reset values of it (SavedStateCheck and
// the holders' own, IPersistent::RefuseValue), the game goes on with the new or repaired state,
// and the file as it was is first copied beside the save (KeptSaves: the last five copies stay).
// Until that copy exists, every save is refused; each save tries to make it again.
//
// The device identifier is never written anywhere in the clear: the preferences and the
// diagnostics carry its SHA-256 digest (hex), since the password is derived from it.
class GameData {
public:
    static constexpr const char* StateFileExt = ".dat";
    static constexpr const char* kPrefLastSaveExtId = "last_save_ext_id";
    static constexpr const char* kPrefLastSaveFile = "last_save_file";
    static constexpr const char* kPrefLastSaveDeviceId = "last_save_device_id";
    static constexpr const char* kPrefLastSaveAppVersion = "last_save_app_version";

    // The save location as last known and as it is now.
    struct SaveDiagnostics {
        std::string LastSaveFile;
        std::string LastSaveDeviceID;  // digest of the device id of the last successful save
        std::string LastSaveAppVersion;
        std::string SaveDir;
        std::string SaveFile;
        bool IsDirWritable = false;
        game::PersistError PersistError;
        std::string CurrentDeviceID;  // digest of this device's id
        std::string KeptCopy;         // the save file's copy kept in this run, or ""
        std::string KeepError;        // why a copy owed could not be made (saves refused), or ""

        // False when the directory is not writable, when a copy owed could not be made, or when
        // a save succeeded before and the error given is not OK.
        bool IsOk() const;
        // Whether the last successful save was made on this device.
        bool IsSameDevice() const { return LastSaveDeviceID == CurrentDeviceID; }
        std::string ToString() const;
    };

    // The world gives the device identifier and the preferences; it must outlive the game data.
    explicit GameData(std::string clientVersion, engine::World& world = engine::World::Current());
    GameData(std::string dataFile, std::string clientVersion,
             engine::World& world = engine::World::Current());

    // The world's data directory, and the save file in it.
    static std::filesystem::path StateFileDir(engine::World& world = engine::World::Current());
    static std::string DefaultDataFile(engine::World& world = engine::World::Current());

    const std::string& DataFile() const { return _dataFile; }
    const std::string& ClientVersion() const { return _clientVersion; }
    const std::string& AesSecret() const { return _aesSecret; }
    bool SaveInProgress = false;  // for callers; nothing here sets or reads it

    const std::string& ExtID() const { return _lastSave.local.extId; }
    uint32_t PlayerID() const { return _lastSave.local.player.id; }
    const DataSave& LastSave() const { return _lastSave; }

    void RegisterPersistentStructure(IPersistent& p);
    void RegisterPersistentStructures(std::initializer_list<IPersistent*> structures);
    void UnregisterPersistentStructures();

    // Loads the save or creates a new state, then loads the structures. Whatever the file holds,
    // nothing raises: an unreadable file, or a state a structure refuses, gives a new state and
    // its error in the result; such a file, and one with values refused, is kept beside.
    LoadOrCreateResult TryLoadOrCreateNew();
    // Loads the save file and, on success, the structures; otherwise the structures keep what
    // they held. A file not taken as it was is kept beside, as at start-up.
    PersistError Load();
    // Makes save the last save and loads the structures from its local record.
    void Load(DataSave save);
    // Writes the structures' state into new_state, carrying over the identity.
    void FillState(DataGame& new_state);
    // Builds and writes the current state; OK with 0 bytes when saves are forbidden. IO_ERR
    // "Save refused: ..." without writing while the save file's owed copy cannot be made.
    PersistError SaveLocal();
    // Writes a new state over the save (not while a copy owed cannot be made) and stops saving.
    void ResetProgress(bool preserve_identity);

    // The save file's copy kept in this run, or "".
    const std::string& KeptCopy() const { return _keptCopy; }
    // Why the copy owed could not be made, or "" when none is owed.
    const std::string& KeepError() const { return _keepError; }

    bool CanSave() const { return _forbidSaves == 0 && !_persistentStructures.empty(); }
    void ForbidSaves() { ++_forbidSaves; }
    void AllowSaves() {
        if (_forbidSaves > 0) {
            --_forbidSaves;
        }
    }
    void ResetForbidSaves() { _forbidSaves = 0; }

    bool IsAttachedToServer() const { return !_lastSave.local.extId.empty(); }
    bool IsRemoteStateSynced() const { return !_lastSave.remote.extId.empty(); }

    static DataGame CreateInitial();
    static bool ValidateSave(const DataSave& /*save*/) { return true; }

    void RememberSuccessfulSave();
    std::string GetLastSuccessfulSaveExtId() const;
    void ResetLastSuccessfulSave();

    static bool IsDirectoryWritable(const std::string& dir);
    SaveDiagnostics CollectSaveDiagnostics(const game::PersistError& persist_error) const;

    // The file operations of every save and load; tests replace them.
    void SetFileOps(SaveFileOps& files) { _files = &files; }
    // The clock that dates kept copies; tests set one.
    void SetClock(std::function<KeptSaves::Clock::time_point()> clock) {
        _clock = std::move(clock);
    }

private:
    // Loads every structure from the local record; false when one of them raised.
    bool LoadStructures(std::string& error);
    // The refused values the structures reported since they were last asked.
    int TakeRefusedValues();
    // Takes a loaded record: checks it, loads the structures and keeps the file when they did
    // not take all of it. False when one of them refused it (see RefuseLoaded).
    bool TakeLoaded(DataSave save, std::string& error, const char* what);
    // After a refused load: the structures go onto fallback and the file is kept beside.
    PersistError RefuseLoaded(DataSave fallback, const std::string& told, const std::string& error);
    // None when nothing stands in the way of a save; else the refusal, logged: a copy of the file
    // is owed and cannot be made.
    std::optional<std::string> SaveRefusal();
    // Owes a copy of the save file for that reason and makes it at once; told, the log line.
    void KeepSaveFile(std::string_view why, const std::string& told);
    // Makes the copy owed, if any (none when the file has gone meanwhile); false when it failed.
    bool MakeOwedCopy();

    std::string _dataFile;
    std::string _clientVersion;
    std::string _aesSecret;
    std::string _deviceIdDigest;
    engine::Preferences& _preferences;
    SaveFileOps* _files = &SaveFileOps::System();
    int _forbidSaves = 0;
    DataSave _lastSave;
    std::vector<IPersistent*> _persistentStructures;
    std::function<KeptSaves::Clock::time_point()> _clock = [] { return KeptSaves::Clock::now(); };
    std::string _owedCopyReason;  // why the save file must be kept before a save, or ""
    std::string _owedCopyTold;    // the log line of the owed copy
    std::string _keptCopy;
    std::string _keepError;
};

}  // namespace game
