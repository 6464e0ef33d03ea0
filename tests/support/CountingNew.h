#pragma once

// Replaces the test program's global operator new and delete with ones that count every
// allocation, so a test can show that a hot path allocates nothing. Include it in exactly one
// source file of a program (the operators are the program's own); read the count before and
// after the code under test.

#include <cstdlib>
#include <new>

#include "tests/support/AllocationCount.h"

void* operator new(std::size_t size) {
    return test_support::CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return test_support::CountedAllocate(size);
}
// The nothrow forms too (std::stable_sort's buffer uses them): left to the library, they would
// hand out memory that the delete below, which frees with free(), never allocated.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return test_support::CountedAllocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return test_support::CountedAllocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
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
