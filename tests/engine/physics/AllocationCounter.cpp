// Counts every allocation of the test program: operator new, and Bullet's own allocator
// (which goes to malloc and would otherwise slip past).
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

std::atomic<int64_t> g_allocations{0};

void* CountedBulletAlloc(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void CountedBulletFree(void* p) {
    std::free(p);
}

// Both allocators sit on malloc and free, so blocks from before the switch free correctly.
const bool g_bulletHooked = [] {
    btAlignedAllocSetCustom(&CountedBulletAlloc, &CountedBulletFree);
    return true;
}();

}  // namespace

void* operator new(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

int64_t physics_test::AllocationCount() {
    return g_bulletHooked ? g_allocations.load(std::memory_order_relaxed) : 0;
}
