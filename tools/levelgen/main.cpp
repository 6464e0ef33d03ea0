// varnolt-levelgen: expands the compact course descriptions into the level templates the game
// ships. Usage: varnolt-levelgen <courses.json> <resources/Levels>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "tools/levelgen/LevelJson.h"
#include "tools/levelgen/LevelLayout.h"
#include "tools/levelgen/ShippedLevel.h"

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage; 1 means that reading, building or writing failed.
    if (argc != 3) {
        std::cerr << "usage: varnolt-levelgen <courses.json> <output folder>\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) {
            std::cerr << "cannot read " << argv[1] << "\n";
            return 1;
        }
        const nlohmann::json document = nlohmann::json::parse(in);
        const auto courses = levelgen::ParseCourses(document);
        const std::filesystem::path out = argv[2];
        std::filesystem::create_directories(out);
        // Files are written one by one, so when a later course fails, the levels before it are
        // already on disk.
        for (const levelgen::CourseDescription& course : courses) {
            const auto file = out / ("Level" + std::to_string(course.id) + ".json");
            // Built before the file is opened: opening empties the file, so a course that cannot
            // be built leaves its earlier output untouched.
            const nlohmann::ordered_json level = levelgen::BuildShippedLevel(course, document);
            // Binary mode keeps line ends the same on every platform.
            std::ofstream os(file, std::ios::binary | std::ios::trunc);
            os << levelgen::FormatLevelJson(level);
            // Tested after the write, so it catches a file that could not be opened as well as a
            // failed write.
            if (!os) {
                std::cerr << "cannot write " << file << "\n";
                return 1;
            }
            std::cout << file.string() << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "varnolt-levelgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
