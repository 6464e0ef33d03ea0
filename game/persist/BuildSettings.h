#pragma once

#include <string_view>

namespace game::detail {

// Settings::DATA_FILE and Settings::VERSION. game/core/Settings.h declares its own copy of
// EnumAndroidStore, which cannot share a translation unit with the generated records, so the
// two values the persistence needs are read through here.
std::string_view SettingsDataFile();
std::string_view SettingsVersion();

}  // namespace game::detail
