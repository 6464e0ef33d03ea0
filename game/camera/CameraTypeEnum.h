#pragma once

#include <cstdint>
#include <string>

namespace game {

// The phase of a level a camera shows.
enum class CameraTypeEnum : int32_t { START = 0, PLAY = 1, FINISH = 2 };

// "START", "PLAY", "FINISH"; the number for anything else.
std::string CameraTypeName(CameraTypeEnum type);

}  // namespace game
