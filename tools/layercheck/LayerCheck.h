#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// One #include that runs against the layer order.
struct LayerViolation {
    std::filesystem::path file;  // relative to the checked root
    int line = 0;
    std::string include;
    std::string reason;
};

// The game's libraries from the bottom up, as game/layers.txt lists them (comments and blank
// lines skipped). Throws std::runtime_error when the file cannot be read or lists nothing.
std::vector<std::string> ReadLayerOrder(const std::filesystem::path& layersFile);

// Every include under root's engine/ and game/ that breaks the order: engine/ includes nothing
// of game/, and a game library includes only itself and the libraries below it.
std::vector<LayerViolation> CheckLayers(const std::filesystem::path& root);

std::string Describe(const LayerViolation& violation);

}  // namespace tools
