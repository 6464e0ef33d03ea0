#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The named layers (0-31) of one world. The engine names only its own generic layers; a game
// names the rest of its table before it loads templates. Templates, ray casts and overlaps
// name layers by these names; an unnamed slot is free for later use.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;

    // A table with the engine's own names and every other slot free.
    Layers();

    // Names a free layer. Naming a layer again with its own name does nothing, so a game may
    // install its table twice. Throws std::out_of_range for a layer outside 0-31,
    // std::invalid_argument for an empty name and std::logic_error when the layer already has
    // another name or the name belongs to another layer.
    void Name(int layer, std::string_view name);

    // The layer of name, or none when the name is not in the table.
    std::optional<int> NameToLayer(std::string_view name) const;
    // The name of layer; empty for a free slot or a number outside the table.
    std::string_view LayerToName(int layer) const;

private:
    std::array<std::string, kCount> _names;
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
