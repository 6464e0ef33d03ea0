#pragma once

#include "tests/support/TempDir.h"

namespace engine::test {
using test_support::ReadAll;
using test_support::TempDir;
using test_support::WriteAll;
}  // namespace engine::test
