// Overflows a signed int on every input. scripts/fuzz runs it first: if undefined behaviour
// does not stop a fuzzer and leave a reproducer, the real fuzzers' findings would scroll past
// unnoticed, so the run fails before it starts.

#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    volatile int largest = INT_MAX;
    volatile int step = size > 0 ? data[0] | 1 : 1;
    volatile int sum = largest + step;
    (void)sum;
    return 0;
}
