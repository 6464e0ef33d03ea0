// Bullet's memory comes from the engine's allocator: freed small blocks are handed out again,
// every block keeps the alignment Bullet asked for, and large ones go back to the system.

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/BulletAllocator.h"

namespace engine::test {
namespace {

bool AlignedTo(const void* p, std::size_t alignment) {
    return reinterpret_cast<uintptr_t>(p) % alignment == 0;
}

TEST(BulletAllocatorTest, AFreedSmallBlockIsHandedOutAgainForItsSize) {
    void* first = btAlignedAlloc(40, 16);
    btAlignedFree(first);
    const BulletAllocatorStats before = BulletAllocatorStatistics();
    void* again = btAlignedAlloc(33, 16);  // the same size class as 40
    const BulletAllocatorStats after = BulletAllocatorStatistics();
    EXPECT_EQ(again, first);
    EXPECT_EQ(after.recycledBlocks, before.recycledBlocks + 1);
    EXPECT_EQ(after.freshBlocks, before.freshBlocks);
    btAlignedFree(again);
}

TEST(BulletAllocatorTest, BlocksKeepTheirAlignmentAndTheirBytes) {
    struct Case {
        std::size_t size;
        int alignment;
    };
    const std::vector<Case> cases = {{0, 16},   {1, 16},  {16, 16},    {17, 4}, {512, 16},
                                     {513, 16}, {24, 64}, {4000, 128}, {8, 1},  {100, 32}};
    std::vector<void*> blocks;
    for (const Case& c : cases) {
        void* p = btAlignedAlloc(c.size, c.alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(AlignedTo(p, c.alignment < 16 ? 16 : static_cast<std::size_t>(c.alignment)))
            << c.size << " at " << c.alignment;
        std::memset(p, 0xAB, c.size);  // ASan checks the block really holds size bytes
        blocks.push_back(p);
    }
    for (void* p : blocks) {
        btAlignedFree(p);
    }
    btAlignedFree(nullptr);
}

TEST(BulletAllocatorTest, LargeBlocksAreNotKept) {
    const BulletAllocatorStats before = BulletAllocatorStatistics();
    for (int i = 0; i < 3; ++i) {
        btAlignedFree(btAlignedAlloc(10000, 16));
    }
    const BulletAllocatorStats after = BulletAllocatorStatistics();
    EXPECT_EQ(after.largeBlocks, before.largeBlocks + 3);
    EXPECT_EQ(after.recycledBlocks, before.recycledBlocks);
}

}  // namespace
}  // namespace engine::test
