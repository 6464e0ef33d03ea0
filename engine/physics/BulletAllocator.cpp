#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <new>

namespace engine {

namespace {

// Every block carries this header right before the pointer Bullet gets; 16 bytes keep the
// block as aligned as operator new made it.
struct alignas(16) BlockHeader {
    void* base;          // what operator new returned
    uint32_t sizeClass;  // index into the free lists, or kLarge
    uint32_t unused;
};
static_assert(sizeof(BlockHeader) == 16);

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClassCount = 32;  // small blocks up to 512 bytes
constexpr std::size_t kMaxSmall = kGranule * kClassCount;
constexpr uint32_t kLarge = 0xFFFFFFFFU;

// A freed small block holds the link to the next free one of its size.
struct FreeBlock {
    FreeBlock* next;
};

class Pool {
public:
    void* Allocate(std::size_t size, int alignment) {
        const auto align = static_cast<std::size_t>(alignment > 0 ? alignment : 1);
        if (size <= kMaxSmall && align <= kGranule) {
            return AllocateSmall(size == 0 ? 0 : (size - 1) / kGranule);
        }
        return AllocateLarge(size, align);
    }

    void Free(void* block) {
        if (block == nullptr) {
            return;
        }
        BlockHeader& header = HeaderOf(block);
        if (header.sizeClass == kLarge) {
            ::operator delete(header.base);
            return;
        }
        const std::lock_guard lock(_mutex);
        auto* free = static_cast<FreeBlock*>(block);
        free->next = _free[header.sizeClass];
        _free[header.sizeClass] = free;
    }

    BulletAllocatorStats Stats() {
        const std::lock_guard lock(_mutex);
        return _stats;
    }

private:
    static BlockHeader& HeaderOf(void* block) { return *(static_cast<BlockHeader*>(block) - 1); }

    void* AllocateSmall(std::size_t sizeClass) {
        {
            const std::lock_guard lock(_mutex);
            if (FreeBlock* free = _free[sizeClass]) {
                _free[sizeClass] = free->next;
                ++_stats.recycledBlocks;
                return free;
            }
            ++_stats.freshBlocks;
        }
        void* base = ::operator new(sizeof(BlockHeader) + (sizeClass + 1) * kGranule);
        auto* header = static_cast<BlockHeader*>(base);
        *header = BlockHeader{base, static_cast<uint32_t>(sizeClass), 0};
        return header + 1;
    }

    void* AllocateLarge(std::size_t size, std::size_t align) {
        align = align < kGranule ? kGranule : align;
        void* base = ::operator new(size + align + sizeof(BlockHeader));
        const auto first = reinterpret_cast<uintptr_t>(base) + sizeof(BlockHeader);
        const uintptr_t aligned = (first + align - 1) & ~(static_cast<uintptr_t>(align) - 1);
        void* block = reinterpret_cast<void*>(aligned);
        HeaderOf(block) = BlockHeader{base, kLarge, 0};
        {
            const std::lock_guard lock(_mutex);
            ++_stats.largeBlocks;
        }
        return block;
    }

    std::mutex _mutex;
    std::array<FreeBlock*, kClassCount> _free{};
    BulletAllocatorStats _stats;
};

// Never destroyed: Bullet objects owned by statics may free their blocks after main returns.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

void* AllocateForBullet(std::size_t size, int alignment) {
    return ThePool().Allocate(size, alignment);
}

void FreeForBullet(void* block) {
    ThePool().Free(block);
}

// Before main, so no block made by Bullet's own allocator is ever freed by this one.
const bool gInstalledBeforeMain = [] {
    InstallBulletAllocator();
    return true;
}();

}  // namespace

void InstallBulletAllocator() {
    static std::once_flag once;
    std::call_once(once, [] {
        ThePool();  // made now, not inside Bullet's first allocation
        btAlignedAllocSetCustomAligned(&AllocateForBullet, &FreeForBullet);
    });
}

BulletAllocatorStats BulletAllocatorStatistics() {
    return ThePool().Stats();
}

}  // namespace engine
