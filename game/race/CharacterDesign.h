#pragma once

#include "engine/core/Component.h"

namespace game {

// The root of one outfit of a racer (runner, swimmer or flyer). Its animator sits on the same
// object; its direct children are the looks that show only while its action is current.
class CharacterDesign : public engine::Component {};

}  // namespace game
