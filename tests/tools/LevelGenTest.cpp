// The level generator: the shipped level files are its output, and it refuses courses a
// racer could not finish.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/levelgen/LevelJson.h"
#include "tools/levelgen/LevelLayout.h"

namespace {

std::filesystem::path ResourcesRoot() {
    return std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources";
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped templates are exactly what the generator makes of the course file.
TEST(LevelLayoutTest, ShippedLevelsMatchTheCourseDescriptions) {
    std::ifstream in(std::filesystem::path(VARNOLT_SOURCE_DIR) / "tools/levelgen/courses.json");
    ASSERT_TRUE(in);
    const auto courses = levelgen::ParseCourses(nlohmann::json::parse(in));
    ASSERT_EQ(courses.size(), 12U);
    for (const levelgen::CourseDescription& course : courses) {
        const auto file =
            ResourcesRoot() / "Levels" / ("Level" + std::to_string(course.id) + ".json");
        std::ifstream shipped(file);
        ASSERT_TRUE(shipped) << file;
        const nlohmann::ordered_json built = levelgen::BuildLevelTemplate(course);
        EXPECT_EQ(nlohmann::ordered_json::parse(shipped), built)
            << file << " is out of date: run varnolt-levelgen";
        // Byte for byte as the generator writes it, so that a regenerated file has no diff.
        EXPECT_EQ(ReadFile(file), levelgen::FormatLevelJson(built)) << file;
    }
}

TEST(LevelLayoutTest, RejectsCoursesARacerCannotGetThrough) {
    const auto parse = [](const char* text) {
        return levelgen::ParseCourses(nlohmann::json::parse(text));
    };
    const char* bad[] = {
        R"({"levels": [{"id": 1, "course": [{"water": 20}, {"run": 30}]}]})",
        R"({"levels": [{"id": 1, "course": [{"run": 30}, {"gap": 20, "drop": 2}, {"run": 40}]}]})",
        R"({"levels": [{"id": 1, "course": [{"run": 30}, {"water": 10}]}]})",
        R"({"levels": [{"id": 1, "course": [{"run": 8}, {"water": 10}, {"run": 30}]}]})",
        R"({"levels": [{"id": 1, "course": [{"run": 30, "swim": 3}]}]})",
        R"({"levels": [{"id": 1, "course": [{"run": 30}, {"water": 10}, {"gap": 5, "drop": 4}, {"run": 30}]}]})",
        R"({"levels": [{"id": 1, "course": [{"run": 30}]}, {"id": 1, "course": [{"run": 30}]}]})",
        R"({"levels": [{"id": -1, "course": [{"run": 30}]}]})",
        R"({"levels": [{"id": 2, "course": [{"run": 30}, {"water": 10, "items": 2}, {"run": 30}]}]})",
    };
    for (const char* text : bad) {
        EXPECT_THROW(parse(text), std::invalid_argument) << text;
    }
    EXPECT_NO_THROW(parse(R"({"levels": [{"id": 1, "course": [{"run": 30}]}]})"));
}

TEST(LevelJsonTest, PlainListsStayOnOneLineAndTheRestIsIndented) {
    const auto level = nlohmann::ordered_json::parse(R"({"name": "Fan", "empty": [],
        "transform": {"position": [0, 1.5, 40], "none": {}},
        "components": [{"type": "BoxCollider", "isTrigger": true, "mask": ["Ground", "Water"]}]})");
    EXPECT_EQ(levelgen::FormatLevelJson(level),
              "{\n"
              "  \"name\": \"Fan\",\n"
              "  \"empty\": [],\n"
              "  \"transform\": {\n"
              "    \"position\": [0, 1.5, 40],\n"
              "    \"none\": {}\n"
              "  },\n"
              "  \"components\": [\n"
              "    {\n"
              "      \"type\": \"BoxCollider\",\n"
              "      \"isTrigger\": true,\n"
              "      \"mask\": [\"Ground\", \"Water\"]\n"
              "    }\n"
              "  ]\n"
              "}\n");
    EXPECT_EQ(nlohmann::ordered_json::parse(levelgen::FormatLevelJson(level)), level);
}

}  // namespace
