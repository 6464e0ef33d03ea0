// The level generator's loot: the course file's optional "loot" list read strictly, and coin
// gates, spawners and the score display placed where a racer meets them.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/levelgen/LevelLayout.h"
#include "tools/levelgen/Loot.h"

namespace {

// Checks loot planning in two steps. The first tests feed small JSON texts to ReadLootPlan and
// look at the plan it returns for one level, or at the exception it throws for a malformed list.
// The later ones build a level template from a short course, let PlaceLoot add nodes to it in
// place, then search the resulting JSON tree by node name and compare positions along z. Build,
// place and look up have to run in that order.
nlohmann::json CoursesWithLoot(const char* loot) {
    return nlohmann::json::parse(std::string(R"({"levels": [], "loot": )") + loot + "}");
}

TEST(LootPlanTest, ALevelLeftOutGetsNoCoinsButTheScoreDisplay) {
    const levelgen::LootPlan plan =
        levelgen::ReadLootPlan(nlohmann::json::parse(R"({"levels": []})"), 3);
    EXPECT_EQ(plan.coinSpawners, 0);
    EXPECT_TRUE(plan.scoreDisplay);
    // Asking for level 3 must pick the second entry, so the count is 2 and not the 4 of level 2.
    const levelgen::LootPlan listed =
        levelgen::ReadLootPlan(CoursesWithLoot(R"([{"level": 2, "coinSpawners": 4},
                            {"level": 3, "coinSpawners": 2, "conf": "@loot/rich", "scoreDisplay": false}])"),
                               3);
    EXPECT_EQ(listed.coinSpawners, 2);
    EXPECT_EQ(listed.conf, "@loot/rich");
    EXPECT_FALSE(listed.scoreDisplay);
}

struct BadLoot {
    const char* name;
    const char* loot;
};

// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const BadLoot& c, std::ostream* os) {
    *os << c.name;
}

class BadLootTest : public ::testing::TestWithParam<BadLoot> {};

// The lists that name a level name level 1, the level asked for here. Only std::invalid_argument
// is caught; another exception type leaves the test body and GoogleTest reports it as a failure.
TEST_P(BadLootTest, IsRefusedNamingTheProblem) {
    try {
        levelgen::ReadLootPlan(CoursesWithLoot(GetParam().loot), 1);
        FAIL() << "accepted " << GetParam().loot;
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("loot"), std::string::npos) << e.what();
    }
}

// The name also becomes the test's suffix, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, BadLootTest,
    ::testing::Values(BadLoot{"NotAList", R"({"level": 1})"},
                      BadLoot{"NoLevel", R"([{"coinSpawners": 1}])"},
                      BadLoot{"UnknownKey", R"([{"level": 1, "coins": 1}])"},
                      BadLoot{"NegativeCount", R"([{"level": 1, "coinSpawners": -1}])"},
                      BadLoot{"AbsurdCount", R"([{"level": 1, "coinSpawners": 99}])"},
                      BadLoot{"EmptyConf", R"([{"level": 1, "conf": ""}])"},
                      BadLoot{"DisplayNotABool", R"([{"level": 1, "scoreDisplay": 1}])"}),
    [](const ::testing::TestParamInfo<BadLoot>& info) { return std::string(info.param.name); });

// Three runs of 40 and 16 of water add up to 136, with 3 + 2 + 2 = 7 items.
levelgen::CourseDescription LongCourse() {
    const auto courses = levelgen::ParseCourses(nlohmann::json::parse(R"({"levels": [{"id": 1,
        "course": [{"run": 40, "items": 3}, {"water": 16}, {"run": 40, "items": 2},
                   {"run": 40, "items": 2}]}]})"));
    return courses.at(0);
}

// Looks at direct children only and gives nullptr when none has the name. The pointer leads into
// node, so take it after PlaceLoot: adding children may move them.
const nlohmann::ordered_json* Child(const nlohmann::ordered_json& node, const std::string& name) {
    for (const auto& c : node["children"]) {
        if (c["name"] == name) {
            return &c;
        }
    }
    return nullptr;
}

float Z(const nlohmann::ordered_json& object) {
    return object["transform"]["position"][2].get<float>();
}

TEST(LootPlacementTest, GatesStandOnThePlayersLaneAheadOfItemsAndClearOfTheFinish) {
    nlohmann::ordered_json level = levelgen::BuildLevelTemplate(LongCourse());
    levelgen::LootPlan plan;
    plan.coinSpawners = 3;
    levelgen::PlaceLoot(plan, level);
    const auto* loot = Child(level, "Loot");
    ASSERT_NE(loot, nullptr);
    const float finish = Z(*Child(level, "Finish"));
    std::vector<float> gates;
    for (int k = 1; k <= 3; ++k) {
        const auto* gate = Child(*loot, "CoinGate" + std::to_string(k));
        const auto* spawner = Child(*loot, "CoinSpawner" + std::to_string(k));
        ASSERT_NE(gate, nullptr) << k;
        ASSERT_NE(spawner, nullptr) << k;
        EXPECT_EQ((*gate)["transform"]["position"][0].get<float>(), levelgen::kPlayerLane);
        // The spawner is the gate's second component, and it refers to its target by path from the
        // level's root.
        EXPECT_EQ((*gate)["components"][1]["_spawner"], "Loot/CoinSpawner" + std::to_string(k));
        EXPECT_GT(Z(*spawner), Z(*gate)) << "the coins pop up ahead of the player";
        EXPECT_LT(Z(*gate), finish - 40.0F) << "every coin lands before the finish";
        gates.push_back(Z(*gate));
    }
    EXPECT_TRUE(std::is_sorted(gates.begin(), gates.end()));
    // Equal positions also count as sorted, so this rules out three gates standing on one spot.
    EXPECT_LT(gates.front(), gates.back());
    EXPECT_NE(Child(level, "ScoreDisplay"), nullptr);
}

TEST(LootPlacementTest, NeverMoreGatesThanItemsAndNoneWithoutItems) {
    nlohmann::ordered_json level = levelgen::BuildLevelTemplate(LongCourse());
    levelgen::LootPlan plan;
    // Ten are asked for but five items are usable. The ten children expected below are five gate
    // and spawner pairs, not ten gates.
    plan.coinSpawners = 10;
    plan.scoreDisplay = false;
    levelgen::PlaceLoot(plan, level);
    const auto* loot = Child(level, "Loot");
    ASSERT_NE(loot, nullptr);
    // Seven items in the player's lane, the last two too near the finish.
    EXPECT_EQ((*loot)["children"].size(), 2U * 5U);
    EXPECT_EQ(Child(level, "ScoreDisplay"), nullptr);

    const auto bare = levelgen::ParseCourses(
        nlohmann::json::parse(R"({"levels": [{"id": 2, "course": [{"run": 60}]}]})"));
    nlohmann::ordered_json plain = levelgen::BuildLevelTemplate(bare.at(0));
    // The plan still asks for ten gates, yet a course without items must not even get an empty
    // Loot node.
    levelgen::PlaceLoot(plan, plain);
    EXPECT_EQ(Child(plain, "Loot"), nullptr);
}

}  // namespace
