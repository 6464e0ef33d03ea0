#pragma once

// The system's GL driver keeps a few blocks it allocates while it compiles and draws for the life
// of the process, and it is unloaded before the leak check could name them. A test that runs a
// real window holds a LeakCheckPause while it draws, so nothing allocated then is counted; the
// code under test also runs under the leak check in its headless tests. Outside a sanitizer
// build it does nothing.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define VARNOLT_TEST_HAS_LSAN 1
#endif
#endif

namespace test_support {

#ifdef VARNOLT_TEST_HAS_LSAN
using LeakCheckPause = __lsan::ScopedDisabler;
#else
struct LeakCheckPause {};
#endif

}  // namespace test_support
