/*
 * Turns a save operation's result into text for the log, with the byte count on success and the
 * code's name and description otherwise.
 */
#include "game/persist/PersistError.h"

namespace game {

std::string PersistCodeName(PersistCode code) {
    switch (code) {
        case PersistCode::OK:
            return "OK";
        case PersistCode::DATA_ERR:
            return "DATA_ERR";
        case PersistCode::IO_ERR:
            return "IO_ERR";
        case PersistCode::IO_ERR_DISK_FULL:
            return "IO_ERR_DISK_FULL";
        case PersistCode::NO_FILE:
            return "NO_FILE";
        case PersistCode::NOT_READY:
            return "NOT_READY";
        case PersistCode::NO_SECRET:
            return "NO_SECRET";
    }
    // Reached only by a value cast from outside the enumeration, since every enumerator returns
    // above.
    return std::to_string(static_cast<int32_t>(code));
}

std::string PersistError::ToString() const {
    if (Code == PersistCode::OK) {
        return "OK, " + std::to_string(Bytes) + " bytes";
    }
    // Bytes is left out here although it can be above 0, as when the rename fails after the
    // temporary file was written.
    return PersistCodeName(Code) + "(" + Description.value_or("") + ")";
}

}  // namespace game
