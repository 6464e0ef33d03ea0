/*
 * Returns two settings constants as views, from a translation unit of its own.
 */
#include "game/persist/BuildSettings.h"

#include "game/core/Settings.h"

namespace game::detail {

std::string_view SettingsDataFile() {
    return Settings::DATA_FILE;
}
std::string_view SettingsVersion() {
    return Settings::VERSION;
}

}  // namespace game::detail
