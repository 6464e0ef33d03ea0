/*
 * Keeps Windows result codes in one static category object, since error categories compare by
 * address and a second instance would not match.
 */
#include "game/util/StorageError.h"

#include <cstdio>

namespace game {

namespace {

class WindowsResult final : public std::error_category {
public:
    const char* name() const noexcept override { return "windows result"; }
    std::string message(int value) const override {
        char text[32];
        // Cast to unsigned so a negative int prints as its bit pattern: -1 becomes 0xFFFFFFFF.
        std::snprintf(text, sizeof(text), "result 0x%08X", static_cast<unsigned>(value));
        return text;
    }
};

}  // namespace

const std::error_category& WindowsResultCategory() {
    static const WindowsResult category;
    return category;
}

}  // namespace game
