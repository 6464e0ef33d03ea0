#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The one table of named layers (0-31). Templates, ray casts and overlaps name layers by
// these names; an unnamed slot is free for later use.
class Layers {
public:
    static constexpr int kCount = 32;

    static constexpr std::array<std::string_view, kCount> kNames = {
        "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
        "Ground",  "UI_FX",         "Player",         "Bot", "Trigger", "Pickup", "Fan", "Wall",
        "",        "",              "",               "", "",        "",       "",    "",
        "",        "",              "",               "", "",        "",       "",    ""};

    // The layer of name, or none when the name is not in the table.
    static constexpr std::optional<int> NameToLayer(std::string_view name) {
        if (name.empty()) {
            return std::nullopt;
        }
        for (int i = 0; i < kCount; ++i) {
            if (kNames[static_cast<size_t>(i)] == name) {
                return i;
            }
        }
        return std::nullopt;
    }
    static constexpr std::string_view LayerToName(int layer) {
        return layer >= 0 && layer < kCount ? kNames[static_cast<size_t>(layer)] : "";
    }
};

// A set of layers as a bit mask.
struct LayerMask {
    uint32_t value = 0;

    static constexpr LayerMask Everything() { return LayerMask{0xFFFFFFFFU}; }
    static constexpr LayerMask Of(int layer) { return LayerMask{1U << (layer & 31)}; }
    constexpr bool Contains(int layer) const { return (value >> (layer & 31)) & 1U; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
