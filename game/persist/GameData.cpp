/*
 * Moves one player's state between the save file and the registered structures, with _lastSave as
 * the record in between. A load reads the file, checks the record and lets each structure take its
 * part; a save has the structures fill a fresh record and writes it. Structures must be registered
 * first: with none, a load reaches nobody and SaveLocal reports OK without writing. A file not
 * taken whole leaves a copy owed, and SaveLocal and ResetProgress both settle that before they
 * write.
 */
#include "game/persist/GameData.h"

#include <fcntl.h>

#include <exception>
#include <filesystem>
#include <random>

#include "game/base/Settings.h"
#include "game/persist/Digest.h"
#include "game/persist/Persister.h"
#include "game/persist/SavedStateCheck.h"
#include "game/util/Extensions.h"
#include "game/util/Log.h"

namespace game {

namespace fs = std::filesystem;

GameData::GameData(std::string clientVersion, engine::World& world)
    : GameData(DefaultDataFile(world), std::move(clientVersion), world) {}

// The password follows from the device identifier, so a file written under another identifier is
// deciphered with a different key.
GameData::GameData(std::string dataFile, std::string clientVersion, engine::World& world)
    : _dataFile(std::move(dataFile)),
      _clientVersion(std::move(clientVersion)),
      _aesSecret(Extensions::Reverse(world.deviceId())),
      _deviceIdDigest(Sha256Hex(world.deviceId())),
      _preferences(world.preferences()) {
    _lastSave.reset();
}

fs::path GameData::StateFileDir(engine::World& world) {
    return world.paths().dataDir;
}

std::string GameData::DefaultDataFile(engine::World& world) {
    return (StateFileDir(world) / Settings::DATA_FILE).string();
}

// Only the pointer is kept, so the structure must live until it is unregistered. Structures load
// and save in the order of registration, and one registered twice does both twice.
void GameData::RegisterPersistentStructure(IPersistent& p) {
    _persistentStructures.push_back(&p);
}

void GameData::RegisterPersistentStructures(std::initializer_list<IPersistent*> structures) {
    for (IPersistent* p : structures) {
        RegisterPersistentStructure(*p);
    }
}

void GameData::UnregisterPersistentStructures() {
    _persistentStructures.clear();
}

DataGame GameData::CreateInitial() {
    return DataGame();
}

// Stops at the first structure that raises. Those before it then hold the new state and those
// after it the old one, so a false result must be followed by a load of some whole state, as
// RefuseLoaded does.
bool GameData::LoadStructures(std::string& error) {
    try {
        for (IPersistent* structure : _persistentStructures) {
            structure->Load(_lastSave.local);
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown error";
    }
    return false;
}

int GameData::TakeRefusedValues() {
    int refused = 0;
    for (IPersistent* structure : _persistentStructures) {
        refused += structure->TakeRefusedValues();
    }
    return refused;
}

// The record goes into _lastSave first because the checks repair it in place and the structures
// must load the repaired values. On failure _lastSave still holds the refused record until the
// caller replaces it. Three refused values give "Saved state taken without 3 refused values" in
// the log.
bool GameData::TakeLoaded(DataSave save, std::string& error, const char* what) {
    _lastSave = std::move(save);
    int refused = SavedStateCheck::Check(_lastSave.local) +
                  SavedStateCheck::Check(_lastSave.remote, "remote.");
    if (!LoadStructures(error)) {
        return false;
    }
    refused += TakeRefusedValues();
    if (refused > 0) {
        KeepSaveFile(KeptSaves::kRepaired, std::string(what) + " without " +
                                               std::to_string(refused) + " refused value" +
                                               (refused == 1 ? "" : "s"));
    }
    return true;
}

namespace {

// A missing secret says nothing about the file's content, so its copy is marked unread, not
// damaged.
std::string_view ReasonOfLoadError(const PersistError& r) {
    return r.Code == PersistCode::NO_SECRET ? KeptSaves::kUnread : KeptSaves::kDamaged;
}

}  // namespace

LoadOrCreateResult GameData::TryLoadOrCreateNew() {
    // The result names only a copy this call made.
    const std::string keptBefore = _keptCopy;
    auto result = [&](LoadOrCreateStatus status, PersistError error) {
        return LoadOrCreateResult{status, std::move(error),
                                  _keptCopy != keptBefore ? _keptCopy : std::string()};
    };
    DataSave save;
    const PersistError r = Persister::LoadFromFile(save, _dataFile, _aesSecret, *_files);
    if (r.IsOk()) {
        std::string error;
        if (TakeLoaded(std::move(save), error, "Saved state taken")) {
            return result(LoadOrCreateStatus::LOAD, r);
        }
        // A structure refused the state as a whole: the game starts afresh rather than
        // half-loaded, and says why.
        return result(LoadOrCreateStatus::NEW,
                      RefuseLoaded(DataSave(),
                                   "Saved state not taken, a new state started: " + error, error));
    }
    Load(DataSave());
    // The count is dropped on purpose: asking for it here keeps refusals of this load out of the
    // next load's total.
    TakeRefusedValues();
    // A missing file is an ordinary first start with nothing to keep.
    if (r.Code != PersistCode::NO_FILE) {
        KeepSaveFile(ReasonOfLoadError(r),
                     "Saved state not taken, a new state started: " + r.ToString());
    }
    return result(LoadOrCreateStatus::NEW, r);
}

// A file that cannot be read leaves _lastSave and the structures untouched, unlike at start-up,
// where a new state takes their place.
PersistError GameData::Load() {
    DataSave save;
    const PersistError r = Persister::LoadFromFile(save, _dataFile, _aesSecret, *_files);
    if (!r.IsOk()) {
        if (r.Code != PersistCode::NO_FILE) {
            KeepSaveFile(ReasonOfLoadError(r), "Saved state not reloaded: " + r.ToString());
        }
        return r;
    }
    // Set aside before TakeLoaded overwrites _lastSave; it is the state to return to if a
    // structure refuses the new one.
    DataSave previous = std::move(_lastSave);
    std::string error;
    if (TakeLoaded(std::move(save), error, "Saved state reloaded")) {
        return r;
    }
    // Back to the state the structures held before, so none of them stays half-loaded.
    return RefuseLoaded(std::move(previous), "Saved state not reloaded: " + error, error);
}

PersistError GameData::RefuseLoaded(DataSave fallback, const std::string& told,
                                    const std::string& error) {
    Load(std::move(fallback));
    TakeRefusedValues();
    // Loading the fallback touched only memory, so the file copied here is still the one that was
    // refused.
    KeepSaveFile(KeptSaves::kRefused, told);
    return {PersistCode::DATA_ERR, "State load error: " + error, 0};
}

// An empty result means the save may go ahead. Every refused save is logged here, while
// MakeOwedCopy logs only the first failure in a row.
std::optional<std::string> GameData::SaveRefusal() {
    if (MakeOwedCopy()) {
        return std::nullopt;
    }
    std::string refusal = "Save refused: the save file is not kept beside yet (" + _keepError + ")";
    Log::Error(refusal);
    return refusal;
}

// If an earlier copy is still owed, the new reason and log line replace the old ones. One copy is
// enough, since no save has gone over the file in between.
void GameData::KeepSaveFile(std::string_view why, const std::string& told) {
    _owedCopyReason = std::string(why);
    _owedCopyTold = told;
    MakeOwedCopy();
}

bool GameData::MakeOwedCopy() {
    if (_owedCopyReason.empty()) {
        return true;
    }
    std::error_code ec;
    // Only a clear answer that the file is absent cancels the debt. If the check itself fails, the
    // copy is still tried.
    if (!fs::exists(_dataFile, ec) && !ec) {
        // Gone since (the player removed it): there is nothing left to overwrite.
        _owedCopyReason.clear();
        _keepError.clear();
        return true;
    }
    try {
        _keptCopy = KeptSaves::Keep(*_files, _dataFile, _owedCopyReason, _clock());
        Log::Error(_owedCopyTold + "; the save file is kept as " + _keptCopy);
        // Cleared only once Keep has returned. If it raises, the reason stays and the next save
        // tries again.
        _owedCopyReason.clear();
        _keepError.clear();
        return true;
    } catch (const std::exception& e) {
        // An empty _keepError means that no attempt has failed since the last success, so repeated
        // failures do not fill the log.
        const bool firstTry = _keepError.empty();
        _keepError = e.what();
        if (firstTry) {
            Log::Error(_owedCopyTold + "; the save file could not be kept beside (" + _keepError +
                       "), so nothing is saved over it");
        }
        return false;
    }
}

void GameData::Load(DataSave save) {
    // A DataSave at its defaults holds two default records; a new state's remote copy is equal
    // to its local one and shares nothing with it.
    _lastSave = std::move(save);
    for (IPersistent* structure : _persistentStructures) {
        structure->Load(_lastSave.local);
    }
}

void GameData::FillState(DataGame& new_state) {
    new_state.reset();
    for (IPersistent* structure : _persistentStructures) {
        structure->Save(new_state);
    }
    // The identity comes from the last record and is set after the structures have saved, so it
    // replaces whatever they wrote in these two fields.
    new_state.extId = _lastSave.local.extId;
    new_state.player.id = _lastSave.local.player.id;
}

PersistError GameData::SaveLocal() {
    if (!CanSave()) {
        return {PersistCode::OK, std::nullopt, 0};
    }
    // Asked before the new record is built, so a refused save leaves _lastSave as it was.
    if (auto refusal = SaveRefusal()) {
        return {PersistCode::IO_ERR, std::move(*refusal), 0};
    }
    DataSave next;
    FillState(next.local);
    // The remote record is carried over unchanged; a local save does not alter what is known of
    // it.
    next.remote = _lastSave.remote;
    const PersistError r = Persister::SaveToFile(next, _dataFile, _aesSecret, *_files);
    // Whichever way the save went, the identity held is the same; after a success the held
    // state is the one on disk.
    _lastSave.local = std::move(next.local);
    return r;
}

void GameData::ResetProgress(bool preserve_identity) {
    // Copied out first, because the next assignment replaces the record that holds them.
    const std::string extId = _lastSave.local.extId;
    const uint32_t playerId = _lastSave.local.player.id;
    _lastSave.local = CreateInitial();
    if (preserve_identity) {
        _lastSave.local.extId = extId;
        _lastSave.local.player.id = playerId;
    } else {
        // A player without the old identity must not be compared with the old one's last save.
        ResetLastSuccessfulSave();
    }
    _lastSave.remote.reset();
    if (!SaveRefusal()) {
        Persister::SaveToFile(_lastSave, _dataFile, _aesSecret, *_files);
    }
    // With no structures left CanSave() is false, so a later SaveLocal cannot write the old
    // progress, still held in memory, over the new state.
    UnregisterPersistentStructures();
}

// SaveLocal does not call this; the caller does, once it regards the save as successful. The four
// keys are the ones ResetLastSuccessfulSave deletes, so a key added here belongs there too.
void GameData::RememberSuccessfulSave() {
    _preferences.SetString(kPrefLastSaveExtId, _lastSave.local.extId);
    _preferences.SetString(kPrefLastSaveFile, _dataFile);
    _preferences.SetString(kPrefLastSaveDeviceId, _deviceIdDigest);
    _preferences.SetString(kPrefLastSaveAppVersion, std::string(Settings::VERSION));
}

std::string GameData::GetLastSuccessfulSaveExtId() const {
    return _preferences.GetString(kPrefLastSaveExtId, "");
}

void GameData::ResetLastSuccessfulSave() {
    _preferences.DeleteKey(kPrefLastSaveExtId);
    _preferences.DeleteKey(kPrefLastSaveFile);
    _preferences.DeleteKey(kPrefLastSaveDeviceId);
    _preferences.DeleteKey(kPrefLastSaveAppVersion);
}

// Tries the directory by creating a file, which also notices cases that permission bits do not
// show, such as a read-only mount. O_EXCL makes the open fail if the random name exists, so no
// existing file is opened or removed. The generator is per thread and needs no lock.
bool GameData::IsDirectoryWritable(const std::string& dir) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    const fs::path probe = fs::path(dir) / (".~writable" + std::to_string(generator()));
    SaveFileOps& files = SaveFileOps::System();
    const int fd = files.Open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    files.Close(fd);
    files.Unlink(probe.c_str());
    return true;
}

GameData::SaveDiagnostics GameData::CollectSaveDiagnostics(
    const game::PersistError& persist_error) const {
    SaveDiagnostics d;
    d.LastSaveFile = _preferences.GetString(kPrefLastSaveFile, "");
    d.LastSaveDeviceID = _preferences.GetString(kPrefLastSaveDeviceId, "");
    d.LastSaveAppVersion = _preferences.GetString(kPrefLastSaveAppVersion, "");
    d.SaveDir = fs::path(_dataFile).parent_path().string();
    d.SaveFile = _dataFile;
    // A bare file name such as "save.dat" has an empty parent path, which stands for the current
    // directory.
    d.IsDirWritable = IsDirectoryWritable(d.SaveDir.empty() ? "." : d.SaveDir);
    d.PersistError = persist_error;
    d.CurrentDeviceID = _deviceIdDigest;
    d.KeptCopy = _keptCopy;
    d.KeepError = _keepError;
    return d;
}

bool GameData::SaveDiagnostics::IsOk() const {
    if (!IsDirWritable || !KeepError.empty()) {
        return false;
    }
    // The error counts only if a save succeeded before: on a first start NO_FILE is expected and
    // still gives true.
    return LastSaveFile.empty() || PersistError.IsOk();
}

std::string GameData::SaveDiagnostics::ToString() const {
    std::error_code ec;
    // The overload with an error code does not raise on a file system error; a path that cannot be
    // examined is shown as "False".
    const bool exists = fs::exists(SaveFile, ec);
    auto text = [](bool b) { return std::string(b ? "True" : "False"); };
    return "last version: " + LastSaveAppVersion + ", " + "file: " + SaveFile + ", " +
           "exists: " + text(exists) + ", " + "dir writable: " + text(IsDirWritable) + ", " +
           "last file: " + LastSaveFile + ", " + "persist.error: " + PersistError.ToString() +
           ", " + "device ids: " + LastSaveDeviceID + " vs " + CurrentDeviceID + "." +
           (KeptCopy.empty() ? "" : " kept copy: " + KeptCopy + ".") +
           (KeepError.empty() ? "" : " copy not kept, saves refused: " + KeepError + ".");
}

}  // namespace game
