// varnolt-sprite: turns one of the UI's SVG sources into the PNG and metadata the game loads.
#include <iostream>

#include "tools/sprites/SpriteRaster.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: varnolt-sprite SOURCE.svg OUT.png\n"
                     "Rasterises SOURCE.svg (at the size in SOURCE.sprite.json, if there is one)"
                     " and writes OUT.png and OUT.sprite.json.\n";
        return 2;
    }
    try {
        tools::RasteriseSprite(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "varnolt-sprite: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
