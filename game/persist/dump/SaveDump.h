#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace game {

// Deciphers the save file at path with the password of the device deviceId and prints its
// DataSave as JSON (field names, enums by name) to out. A file that does not open or decode
// prints the PersistError text to err. Returns the process exit code: 0, or 1 on failure.
int DumpSave(const std::filesystem::path& path, const std::string& deviceId, std::ostream& out,
             std::ostream& err);

}  // namespace game
