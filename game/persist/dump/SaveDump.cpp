/*
 * Loads one save file and prints it as indented JSON, turning failures into a message and exit
 * code 1. Dump handles the error result of the load, and DumpSave wraps it to give standard
 * exceptions the same treatment.
 */
#include "game/persist/dump/SaveDump.h"

#include <exception>

#include "game/autogen/RecordsJson.h"
#include "game/persist/Persister.h"
#include "game/util/Extensions.h"

namespace game {

namespace {

int Dump(const std::filesystem::path& path, const std::string& deviceId, std::ostream& out,
         std::ostream& err) {
    DataSave save;
    const PersistError r =
        Persister::LoadFromFile(save, path.string(), Extensions::Reverse(deviceId));
    // Checked before anything goes to out, because a failed load may leave save partly filled.
    if (!r.IsOk()) {
        err << "Cannot dump " << path.string() << ": " << r.ToString() << "\n";
        return 1;
    }
    // Strings come from outside bytes: anything that is not UTF-8 is shown replaced, not refused.
    out << ToJson(save).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}

}  // namespace

int DumpSave(const std::filesystem::path& path, const std::string& deviceId, std::ostream& out,
             std::ostream& err) {
    try {
        return Dump(path, deviceId, out, err);
    } catch (const std::exception& e) {
        err << "Cannot dump " << path.string() << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace game
