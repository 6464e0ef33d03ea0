#pragma once

// Replaces the test program's global operator new and delete with ones that count every
// allocation, so a test can show that a hot path allocates nothing. Include it in exactly one
// source file of a program (the operators are the program's own); read the count before and
// after the code under test.

#include <atomic>
#include <cstdlib>
#include <new>

namespace test_support {

inline std::atomic<long> gAllocationCount{0};

inline long AllocationCount() {
    return gAllocationCount.load(std::memory_order_relaxed);
}

inline void* CountedAllocate(std::size_t size) {
    gAllocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace test_support

void* operator new(std::size_t size) {
    return test_support::CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return test_support::CountedAllocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
