#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Three scratch byte buffers handed out in turn, so that reading many entries does not allocate
// a new array for each. They only ever grow. A buffer comes round again on the third Get after
// the one that returned it: its user must be done with it by then. Main thread only.
class TempBuffer {
public:
    static constexpr size_t kBufferCount = 3;
    static constexpr size_t kInitialSize = 512;

    // The next buffer, grown to size bytes when it is shorter (its contents stay at the front).
    // A negative size raises std::out_of_range.
    static std::vector<uint8_t>& Get(int size);
    // The next buffer, whatever its size.
    static std::vector<uint8_t>& Get();
    // Fills every buffer with zeros.
    static void Cleanup();
    // The largest size a buffer has been grown to so far; 0 before any growth.
    static int StatsMaxBuf() { return State().statsMaxBuf; }

private:
    struct Buffers {
        std::array<std::vector<uint8_t>, kBufferCount> bufs;
        uint32_t counter = 0;  // unsigned, so a long run wraps round instead of going negative
        int statsMaxBuf = 0;
    };
    static Buffers& State();
};

// Two scratch text buffers handed out in turn, each emptied when it is handed out.
class TempStringBuffer {
public:
    static constexpr size_t kBufferCount = 2;

    static std::string& Get();
    static std::string Concat(std::string_view s1, std::string_view s2);
    static std::string Concat(std::string_view s1, std::string_view s2, std::string_view s3);
    static std::string Concat(std::string_view s1, std::string_view s2, std::string_view s3,
                              std::string_view s4);

private:
    struct Buffers {
        std::array<std::string, kBufferCount> bufs;
        uint32_t counter = 0;
    };
    static Buffers& State();
};

}  // namespace game
