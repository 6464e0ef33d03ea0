#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/autogen/DataRecords.h"
#include "game/persist/IPersistent.h"
#include "game/persist/PersistError.h"
#include "game/persist/SaveFileOps.h"

namespace game {

enum class LoadOrCreateStatus : int32_t { NEW = 1, LOAD = 2 };

// What the start-up load did; the load error stays visible even when a new state was created.
struct LoadOrCreateResult {
    LoadOrCreateStatus Status = LoadOrCreateStatus::NEW;
    game::PersistError PersistError;
};

// Owns the saved state of one player on one device: loads the save file (or starts a new state)
// and hands it to the registered persistent structures, builds a fresh state from them at every
// save and writes it. The save password is derived from the device identifier at run time.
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

        // False when the directory is not writable, or when a save succeeded before and the
        // error given is not OK.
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
    // its error in the result.
    LoadOrCreateResult TryLoadOrCreateNew();
    // Loads the save file and, on success, the structures; otherwise nothing changes.
    PersistError Load();
    // Makes save the last save and loads the structures from its local record.
    void Load(DataSave save);
    // Writes the structures' state into new_state, carrying over the identity.
    void FillState(DataGame& new_state);
    // Builds and writes the current state; OK with 0 bytes when saves are forbidden.
    PersistError SaveLocal();
    void ResetProgress(bool preserve_identity);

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

private:
    // Loads every structure from the local record; false (logged) when one of them raised.
    bool LoadStructures(std::string& error);

    std::string _dataFile;
    std::string _clientVersion;
    std::string _aesSecret;
    std::string _deviceIdDigest;
    engine::Preferences& _preferences;
    SaveFileOps* _files = &SaveFileOps::System();
    int _forbidSaves = 0;
    DataSave _lastSave;
    std::vector<IPersistent*> _persistentStructures;
};

}  // namespace game
