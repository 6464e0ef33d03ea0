#pragma once

#include <string>
#include <string_view>

namespace game {

// The current language's text of a term of the reward screens, or the term itself where the
// world has no localisation or the term is not translated.
std::string RewardText(std::string_view term);

}  // namespace game
