#pragma once

// The count of allocations a program makes, kept by the operators of CountingNew.h (which one
// source file of the program includes); any other file of it reads the count through this.

#include <atomic>
#include <cstddef>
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
