/*
 * Gathers the build's identity, version, service keys and feature switches as compile-time
 * constants. Some come from macros that a build may define beforehand, and the struct turns these
 * into typed values, so code can read Settings instead of the macros. The rest are literals that
 * change only by editing them here.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "game/autogen/Enums.h"

// Per-build values come from the build (CMake options and cache variables); the defaults below
// keep a plain compile working.
#ifndef VARNOLT_OFFLINE_REWARD_ENABLE
#define VARNOLT_OFFLINE_REWARD_ENABLE 0
#endif
#ifndef VARNOLT_DAILY_REWARD_ENABLE
// An override has to reach every source file alike: the constants below take their values from it,
// and one program must not see two definitions of Settings.
#define VARNOLT_DAILY_REWARD_ENABLE 0
#endif
#ifndef VARNOLT_LEVEL_REWARD_ENABLE
#define VARNOLT_LEVEL_REWARD_ENABLE 0
#endif
#ifndef VARNOLT_BUFF_SECTION_ENABLE
#define VARNOLT_BUFF_SECTION_ENABLE 0
#endif
#ifndef VARNOLT_SHOP_ENABLE
#define VARNOLT_SHOP_ENABLE 0
#endif
#ifndef VARNOLT_PACKAGE_ID
#define VARNOLT_PACKAGE_ID "com.quillmo.varnolt"
#endif
#ifndef VARNOLT_SOCIAL_APP_ID
// An override must be a quoted string literal, since it initialises a string_view.
#define VARNOLT_SOCIAL_APP_ID ""
#endif
#ifndef VARNOLT_ATTRIBUTION_KEY
#define VARNOLT_ATTRIBUTION_KEY ""
#endif

namespace game {

// The build settings: fixed per build, never changed at run time.
struct Settings {
    static constexpr std::string_view PACKAGE_ID = VARNOLT_PACKAGE_ID;
    static constexpr std::string_view PACKAGE_ID_FULL = VARNOLT_PACKAGE_ID;
    static constexpr std::string_view DATA_FILE = "game.dat";
    static constexpr std::string_view IOS_APP_ID = "";
    static constexpr std::string_view SOCIAL_APP_ID = VARNOLT_SOCIAL_APP_ID;
    static constexpr std::string_view ATTRIBUTION_KEY = VARNOLT_ATTRIBUTION_KEY;
    static constexpr std::string_view GAME_COMPANY_NAME = "Quillmo";
    static constexpr std::string_view GAME_PROJECT_NAME = "varnolt";
    static constexpr std::string_view CLIENT_APP_NAME = "Varnolt";
    static constexpr std::string_view CLIENT_APP_ICON = "Assets/Art/AppIcon/icon_512x512.png";
    static constexpr std::string_view VERSION = "0.01.2";
    // Written by hand beside VERSION; nothing here derives one from the other, so both need
    // changing together.
    static constexpr uint32_t VERSION_CODE = 102;
    static constexpr uint32_t VERSION_REV_NUMBER = 1726;
    static constexpr std::string_view VERSION_REV_HASH = "f14d2";
    static constexpr std::string_view VERSION_BRANCH = "master";
    // Any nonzero integer switches the feature on. A macro defined with no value at all leaves
    // nothing to compare and doesn't compile.
    static constexpr bool OFFLINE_REWARD_ENABLE = VARNOLT_OFFLINE_REWARD_ENABLE != 0;
    static constexpr bool DAILY_REWARD_ENABLE = VARNOLT_DAILY_REWARD_ENABLE != 0;
    static constexpr bool LEVEL_REWARD_ENABLE = VARNOLT_LEVEL_REWARD_ENABLE != 0;
    static constexpr bool BUFF_SECTION_ENABLE = VARNOLT_BUFF_SECTION_ENABLE != 0;
    static constexpr bool SHOP_ENABLE = VARNOLT_SHOP_ENABLE != 0;
    static constexpr std::string_view ADS_MEDIATION_KEY = "";
    static constexpr std::string_view ADS_BANNER_UNIT = "";
    static constexpr std::string_view ADS_INTERSTITIAL_UNIT = "";
    static constexpr std::string_view ADS_REWARD_UNIT = "";
    static constexpr EnumAndroidStore ANDROID_TARGET_STORE = EnumAndroidStore::GPLAY;
};

}  // namespace game
