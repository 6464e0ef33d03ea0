// varnolt-layers: lists every #include of the source tree that runs against the layer order of
// game/layers.txt. Usage: varnolt-layers [source root]; exit 1 when any is found.
#include <exception>
#include <iostream>

#include "tools/layercheck/LayerCheck.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: varnolt-layers [source root]\n";
        return 2;
    }
    try {
        const auto violations = tools::CheckLayers(argc == 2 ? argv[1] : ".");
        for (const auto& v : violations) {
            std::cerr << tools::Describe(v) << "\n";
        }
        return violations.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "varnolt-layers: " << e.what() << "\n";
        return 1;
    }
}
