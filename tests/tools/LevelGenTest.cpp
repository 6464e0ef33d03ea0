// The level generator: the shipped level files are its output, and it refuses courses a
// racer could not finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tools/levelgen/LevelJson.h"
#include "tools/levelgen/LevelLayout.h"
#include "tools/levelgen/ShippedLevel.h"

namespace {

std::filesystem::path ResourcesRoot() {
    return std::filesystem::path(VARNOLT_SOURCE_DIR) / "resources";
}

using Vec3 = glm::vec3;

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
        const nlohmann::ordered_json built = levelgen::BuildShippedLevel(course, document);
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

Vec3 Read(const nlohmann::ordered_json& triple) {
    return {triple[0].get<float>(), triple[1].get<float>(), triple[2].get<float>()};
}

// A template's degrees as the engine turns by them: about y, then x, then z.
glm::quat Turn(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}

bool Near(const Vec3& a, const Vec3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-3F)));
}

// Water is drawn one-sided, as planes over the outside of its volume: the surface on top and
// the two long sides, each facing out and covering its whole face of the collider. Nothing
// lies on the bottom, where the pool floor is, and the volume itself is not drawn as a box.
void ExpectDrawnAsTheOutsideOfItsVolume(const nlohmann::ordered_json& water) {
    const std::string name = water["name"];
    EXPECT_EQ(FindComponent(water, "MeshFilter"), nullptr) << name;
    const Vec3 half = Read((*FindComponent(water, "BoxCollider"))["size"]) * 0.5F;
    std::vector<Vec3> faces;
    for (const auto& part : water["children"]) {
        const std::string what = name + "/" + part["name"].get<std::string>();
        const auto* filter = FindComponent(part, "MeshFilter");
        const auto* renderer = FindComponent(part, "MeshRenderer");
        ASSERT_TRUE(filter != nullptr && renderer != nullptr) << what;
        ASSERT_EQ((*filter)["shape"], "Plane") << what;
        EXPECT_EQ((*renderer)["material"]["water"], true) << what;
        const glm::quat turn =
            Turn(part["transform"].contains("rotation") ? Read(part["transform"]["rotation"])
                                                        : Vec3(0.0F));
        const Vec3 normal = turn * Vec3(0, 1, 0);
        const Vec3 centre = Read(part["transform"]["position"]);
        // On the collider's face that the plane looks out of, spanning all of it.
        EXPECT_TRUE(Near(centre, normal * glm::dot(glm::abs(normal), half))) << what;
        const Vec3 size = Read((*filter)["size"]);
        const Vec3 span = glm::abs(turn * Vec3(size.x, 0, 0)) + glm::abs(turn * Vec3(0, 0, size.z));
        EXPECT_TRUE(Near(span, 2.0F * half * (Vec3(1.0F) - glm::abs(normal)))) << what;
        faces.push_back(glm::round(normal));
    }
    const auto drawn = [&](const Vec3& normal) {
        return std::count(faces.begin(), faces.end(), normal);
    };
    EXPECT_EQ(drawn({0, 1, 0}), 1) << name << ": the surface";
    EXPECT_EQ(drawn({1, 0, 0}), 1) << name << ": the right side";
    EXPECT_EQ(drawn({-1, 0, 0}), 1) << name << ": the left side";
    EXPECT_EQ(drawn({0, -1, 0}), 0) << name << ": nothing on the pool floor";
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
    int poolFloors = 0;
    for (const auto& ground : Child(track, "Ground")["children"]) {
        expectDrawnAtColliderSize(ground);
        // A pool's floor is seen through the water, whose surface shows the shadows already.
        const bool poolFloor = ground["name"].get<std::string>().starts_with("PoolFloor");
        poolFloors += poolFloor ? 1 : 0;
        EXPECT_EQ(FindComponent(ground, "MeshRenderer")->value("receiveShadows", true), !poolFloor)
            << ground["name"];
    }
    EXPECT_EQ(poolFloors, 1);
    for (const auto& water : Child(track, "Water")["children"]) {
        ExpectDrawnAsTheOutsideOfItsVolume(water);
        EXPECT_GT(FindComponent(Child(water, "Surface"), "MeshFilter")->value("segments", 0), 1)
            << "the surface's waves need vertices to move";
        ++drawn;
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
        // A fan's gap too short for the ramp up from its floor (3 + 3 up at 0.35, and room).
        R"({"levels": [{"id": 3, "course": [{"run": 30}, {"fan": 20, "rise": 3}, {"run": 30}]}]})",
        R"({"levels": [{"id": 4, "botDelay": 4.5, "course": [{"run": 30}]}]})",
    };
    for (const char* text : bad) {
        EXPECT_THROW(parse(text), std::invalid_argument) << text;
    }
    EXPECT_NO_THROW(parse(R"({"levels": [{"id": 1, "course": [{"run": 30}]}]})"));
}

// Under every gap a floor at the far side's height, before every edge an updraft; under a fan
// a floor and a ramp that climbs to the far side.
TEST(LevelLayoutTest, EveryGapAndFanHasAWayOutForALatePlayer) {
    const auto courses = levelgen::ParseCourses(nlohmann::json::parse(R"({"levels": [{"id": 5,
        "course": [{"run": 30}, {"gap": 8, "drop": 4}, {"run": 40}, {"fan": 24, "rise": 2},
                   {"run": 30}]}]})"));
    const nlohmann::ordered_json level = levelgen::BuildLevelTemplate(courses.at(0));
    const auto& ground = Child(Child(level, "Track"), "Ground");
    const auto top = [&](const std::string& name) {
        const auto& box = Child(ground, name);
        return box["transform"]["position"][1].get<float>() +
               FindComponent(box, "BoxCollider")->at("size")[1].get<float>() / 2.0F;
    };
    const auto span = [&](const std::string& name) {
        const auto& box = Child(ground, name);
        const float z = box["transform"]["position"][2].get<float>();
        const float half = FindComponent(box, "BoxCollider")->at("size")[2].get<float>() / 2.0F;
        return std::pair{z - half, z + half};
    };
    // The gap's floor meets both sides and lies level with the far one.
    EXPECT_NEAR(top("Pit2"), top("Run3"), 1e-3F);
    EXPECT_NEAR(span("Pit2").first, span("Run1").second, 1e-3F);
    EXPECT_NEAR(span("Pit2").second, span("Run3").first, 1e-3F);
    // The fan's floor lies below the near side, and its ramp ends at the far side's edge.
    EXPECT_LT(top("Pit4"), top("Run3") - 1.1F);  // deeper than a runner steps down
    const auto& ramp = Child(ground, "PitRamp4");
    const float rampEnd = ramp["transform"]["position"][2].get<float>() +
                          FindComponent(ramp, "BoxCollider")->at("size")[2].get<float>() / 2.0F;
    EXPECT_NEAR(rampEnd, span("Run5").first, 0.6F);
    EXPECT_NEAR(span("Pit4").first, span("Run3").second, 1e-3F);
    // An updraft right before each edge.
    const auto& fans = Child(level, "Fans");
    for (const auto& [lift, edge] : {std::pair{"EdgeLift2", span("Run1").second},
                                     std::pair{"EdgeLift4", span("Run3").second}}) {
        const auto& box = Child(fans, lift);
        const float z = box["transform"]["position"][2].get<float>();
        const float half = FindComponent(box, "BoxCollider")->at("size")[2].get<float>() / 2.0F;
        EXPECT_NEAR(z + half, edge, 1e-3F) << lift;
        EXPECT_GT(FindComponent(box, "Fan")->at("_fanPower").get<float>(), 0.0F) << lift;
    }
}

// The course file says how a late player gets through each kind of piece.
TEST(LevelLayoutTest, TheCourseFileWritesDownTheRecoveryAtEveryKindOfPiece) {
    std::ifstream in(std::filesystem::path(VARNOLT_SOURCE_DIR) / "tools/levelgen/courses.json");
    const auto notes = levelgen::ParseRecoveryNotes(nlohmann::json::parse(in));
    EXPECT_EQ(notes.size(), 4U);
    for (const char* kind : {"run", "water", "gap", "fan"}) {
        EXPECT_FALSE(notes.at(kind).empty()) << kind;
    }
    for (const char* bad :
         {R"({"levels": []})", R"({"recovery": []})",
          R"({"recovery": {"run": "a", "water": "b", "gap": "c"}})",
          R"({"recovery": {"run": "a", "water": "b", "gap": "c", "fan": ""}})",
          R"({"recovery": {"run": "a", "water": "b", "gap": "c", "fan": 3}})",
          R"({"recovery": {"run": "a", "water": "b", "gap": "c", "fan": "d", "wall": "e"}})"}) {
        EXPECT_THROW(levelgen::ParseRecoveryNotes(nlohmann::json::parse(bad)),
                     std::invalid_argument)
            << bad;
    }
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
