/*
 * Keeps a fixed table of layer names that can be searched in both directions, with an empty string
 * marking a free slot. Naming checks its input before touching the table, so a throw leaves it
 * unchanged, and it relies on the name lookup to keep a name from landing on two layers.
 */
#include "engine/core/Layers.h"

#include <stdexcept>

namespace engine {

Layers::Layers() {
    _names[kDefault] = "Default";
    _names[kTransparentFX] = "TransparentFX";
    _names[kIgnoreRaycast] = "Ignore Raycast";
    _names[kWater] = "Water";
    _names[kUI] = "UI";
}

void Layers::Name(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount) {
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0-" +
                                std::to_string(kCount - 1));
    }
    if (name.empty()) {
        throw std::invalid_argument("layer " + std::to_string(layer) + " needs a name");
    }
    std::string& slot = _names[static_cast<size_t>(layer)];
    // Tested before the occupied check, so slot 4 accepts "Water" again but throws for "Lava".
    if (slot == name) {
        return;
    }
    if (!slot.empty()) {
        throw std::logic_error("layer " + std::to_string(layer) + " is already named " + slot);
    }
    if (auto other = NameToLayer(name)) {
        throw std::logic_error("layer name " + std::string(name) + " already names layer " +
                               std::to_string(*other));
    }
    slot = name;
}

std::optional<int> Layers::NameToLayer(std::string_view name) const {
    // Free slots hold empty strings, so without this test an empty name would match layer 3 in a
    // fresh table.
    if (name.empty()) {
        return std::nullopt;
    }
    for (int i = 0; i < kCount; ++i) {
        if (_names[static_cast<size_t>(i)] == name) {
            return i;
        }
    }
    return std::nullopt;
}

std::string_view Layers::LayerToName(int layer) const {
    return layer >= 0 && layer < kCount ? std::string_view(_names[static_cast<size_t>(layer)])
                                        : std::string_view();
}

}  // namespace engine
