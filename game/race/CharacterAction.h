#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The three ways a racer moves; the value indexes the outfits and the switch buttons.
enum class CharacterAction : int32_t {
    Running = 0,
    Swimming = 1,
    Flying = 2,
};

// "Running", "Swimming", "Flying"; empty for a value outside the enum.
constexpr std::string_view CharacterActionName(CharacterAction action) {
    switch (action) {
        case CharacterAction::Running:
            return "Running";
        case CharacterAction::Swimming:
            return "Swimming";
        case CharacterAction::Flying:
            return "Flying";
    }
    return {};
}

}  // namespace game
