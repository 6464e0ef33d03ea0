#pragma once

#include <cstddef>

namespace engine {

// Bullet asks for small blocks whenever two shapes start touching (a compound shape's list of
// child algorithms, a manifold list), and a race meets new ground boxes every second. This
// allocator keeps Bullet's freed small blocks in lists by size and hands them out again, so
// once a race has warmed up Bullet gets its memory without asking the system; larger blocks go
// straight to the system. Bullet's allocation hook is one per process, so the allocator is
// installed for the whole process, before main runs (a block must be freed by the allocator
// that made it); installing again does nothing.
void InstallBulletAllocator();

// What the allocator holds, for tests and benchmarks.
struct BulletAllocatorStats {
    std::size_t freshBlocks = 0;     // small blocks taken from the system so far
    std::size_t recycledBlocks = 0;  // small blocks handed out again from a free list
    std::size_t largeBlocks = 0;     // blocks too large or too aligned to recycle
};
BulletAllocatorStats BulletAllocatorStatistics();

}  // namespace engine
