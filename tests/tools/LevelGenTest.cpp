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
#include "tools/levelgen/Spectators.h"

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
    const nlohmann::json document = nlohmann::json::parse(in);
    const auto courses = levelgen::ParseCourses(document);
    ASSERT_EQ(courses.size(), 12U);
    for (const levelgen::CourseDescription& course : courses) {
        const auto file =
            ResourcesRoot() / "Levels" / ("Level" + std::to_string(course.id) + ".json");
        std::ifstream shipped(file);
        ASSERT_TRUE(shipped) << file;
        nlohmann::ordered_json built = levelgen::BuildLevelTemplate(course);
        levelgen::AddLevelPresentation(built, course.id, document);
        EXPECT_EQ(nlohmann::ordered_json::parse(shipped), built)
            << file << " is out of date: run varnolt-levelgen";
        // Byte for byte as the generator writes it, so that a regenerated file has no diff.
        EXPECT_EQ(ReadFile(file), levelgen::FormatLevelJson(built)) << file;
    }
}

const nlohmann::ordered_json* FindComponent(const nlohmann::ordered_json& node, const char* type) {
    if (!node.contains("components")) {
        return nullptr;
    }
    for (const auto& c : node["components"]) {
        if (c["type"] == type) {
            return &c;
        }
    }
    return nullptr;
}

const nlohmann::ordered_json& Child(const nlohmann::ordered_json& node, const std::string& name) {
    for (const auto& c : node["children"]) {
        if (c["name"] == name) {
            return c;
        }
    }
    throw std::out_of_range("no child " + name);
}

// Every piece a racer meets is drawn; zones, which only the bot feels, are not. A solid or a
// volume is drawn at the size it collides at.
TEST(LevelLayoutTest, EveryCoursePieceIsDrawnAndTheBotWearsItsOwnColour) {
    const auto courses = levelgen::ParseCourses(nlohmann::json::parse(R"({"levels": [{"id": 9,
        "course": [{"run": 30, "items": 4, "arcs": 1}, {"water": 12}, {"run": 30},
                   {"gap": 8, "drop": 4}, {"run": 40}, {"fan": 20, "rise": 1}, {"run": 30}]}]})"));
    const nlohmann::ordered_json level = levelgen::BuildLevelTemplate(courses.at(0));
    const auto& track = Child(level, "Track");
    int drawn = 0;
    auto expectDrawnAtColliderSize = [&](const nlohmann::ordered_json& node) {
        const auto* filter = FindComponent(node, "MeshFilter");
        ASSERT_NE(filter, nullptr) << node["name"];
        ASSERT_NE(FindComponent(node, "MeshRenderer"), nullptr) << node["name"];
        if ((*filter)["shape"] == "Box") {
            EXPECT_EQ((*filter)["size"], (*FindComponent(node, "BoxCollider"))["size"])
                << node["name"];
        }
        ++drawn;
    };
    for (const auto& ground : Child(track, "Ground")["children"]) {
        expectDrawnAtColliderSize(ground);
    }
    for (const auto& water : Child(track, "Water")["children"]) {
        expectDrawnAtColliderSize(water);
        const auto* surface = FindComponent(Child(water, "Surface"), "MeshRenderer");
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ((*surface)["material"]["water"], true);
    }
    for (const auto& fan : Child(level, "Fans")["children"]) {
        expectDrawnAtColliderSize(fan);
        EXPECT_NE(FindComponent(Child(fan, "Base"), "MeshRenderer"), nullptr);
    }
    for (const auto& item : Child(level, "Items")["children"]) {
        if (item.contains("children")) {  // a group of arcs
            // Arcs are drawn a little slimmer than the space that catches a racer.
            for (const auto& arc : item["children"]) {
                EXPECT_NE(FindComponent(arc, "MeshFilter"), nullptr) << arc["name"];
                EXPECT_NE(FindComponent(arc, "MeshRenderer"), nullptr) << arc["name"];
            }
        } else {
            EXPECT_NE(FindComponent(item, "MeshRenderer"), nullptr) << item["name"];
        }
    }
    for (const char* part : {"Line", "PostL", "PostR", "Banner"}) {
        EXPECT_NE(FindComponent(Child(Child(level, "Finish"), part), "MeshRenderer"), nullptr)
            << part;
    }
    for (const auto& zone : Child(level, "SwitchZones")["children"]) {
        EXPECT_EQ(FindComponent(zone, "MeshRenderer"), nullptr) << zone["name"];
    }
    EXPECT_GE(drawn, 10);

    EXPECT_FALSE(Child(level, "Player").contains("overrides"));
    const auto& bot = Child(level, "Bot")["overrides"];
    for (const char* outfit : {"Runner", "Swimmer", "Flyer"}) {
        const std::string torso = std::string("View/") + outfit + "/Look/Hips/Torso";
        ASSERT_TRUE(bot.contains(torso)) << torso;
        const auto& colour = bot[torso]["components"][0]["material"]["color"];
        EXPECT_TRUE(colour.is_string());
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
