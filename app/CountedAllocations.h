#pragma once

namespace app {

// The allocations the process has made so far; only programs built with
// CountedAllocations.cpp (the developer build's game) have it.
long CountedAllocations();

}  // namespace app
