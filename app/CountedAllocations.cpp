// The developer build's game counts its allocations with the counting operator new the tests
// use, so the overlay can graph them per frame.
#include "app/CountedAllocations.h"

#include "tests/support/CountingNew.h"

namespace app {

long CountedAllocations() {
    return test_support::AllocationCount();
}

}  // namespace app
