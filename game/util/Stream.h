#pragma once

// The stream helpers work on the record codec's streams, so a configuration entry read through
// them needs no copy between two stream kinds.
#include "game/meta/MemoryStream.h"
#include "game/meta/Stream.h"

namespace game {

using Stream = metagen::Stream;
using MemoryStream = metagen::MemoryStream;

}  // namespace game
