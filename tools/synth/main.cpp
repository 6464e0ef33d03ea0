// varnolt-synth: makes the game's sound effects from their parameters, one WAV per sound.
//
//   varnolt-synth SOUNDS_JSON -o OUT_DIR

#include <CLI/CLI.hpp>

#include <iostream>

#include "tools/synth/Synth.h"

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sounds from their parameters into WAV files"};
    std::string input;
    std::string output;
    app.add_option("SOUNDS_JSON", input, "Parameter file: {\"sounds\": [...]}")->required();
    app.add_option("-o,--output", output, "Folder the WAV files go into")->required();
    CLI11_PARSE(app, argc, argv);
    try {
        const auto sounds = synth::LoadSounds(input);
        const auto written = synth::WriteAll(sounds, output);
        std::cout << "varnolt-synth: " << written.size() << " sounds -> " << output << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "varnolt-synth: " << e.what() << "\n";
        return 1;
    }
}
