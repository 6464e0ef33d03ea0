/*
 * Names the progress, resource flow and ad values that ProductStatistics hands unchanged to the
 * analytics adapter. Each number is written out, so inserting an entry does not shift the others.
 */
#pragma once

#include <cstdint>

namespace game {

enum class EnumProductProgressStatus : int32_t { START = 0, COMPLETE = 1, FAIL = 2, UNDEFINED = 3 };

enum class EnumProductResourcesFlow : int32_t { SINK = 0, SOURCES = 1, UNDEFINED = 2 };

enum class EnumProductAdAction : int32_t {
    CLICKED = 0,
    LOADED = 1,
    REQUEST = 2,
    SHOW = 3,
    FAILED_SHOW = 4,
    REWARD_RECEIVED = 5,
    UNDEFINED = 6
};

enum class EnumProductAdType : int32_t {
    BANNER = 0,
    INTERSTITIAL = 1,
    PLAYABLE = 2,
    VIDEO = 3,
    OFFER_WALL = 4,
    REWARDED_VIDEO = 5,
    UNDEFINED = 6
};

}  // namespace game
