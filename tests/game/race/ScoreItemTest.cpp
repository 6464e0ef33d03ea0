/*
 * Runs score pickups against a real racer and checks what reaches its score, what disappears and
 * what is left behind. The fixture copies the shipped race resources to a temporary folder, adds
 * small templates beside them, builds a world on that folder and records each score change in
 * deltas. Two tests let the racer run into the pickups; the third calls GrabReward directly to
 * control what happens within one step. The racer starts at a score of 100, which the expected
 * values build on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "RaceTestSupport.h"
#include "game/race/Character.h"
#include "game/race/CharacterMovement.h"
#include "game/race/CharacterScore.h"
#include "game/race/ScoreArc.h"
#include "game/race/ScoreItem.h"

namespace {

using race_test::Simulate;

// Items and arcs from small templates of their own, a racer from the shipped one.
class ScoreItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root = std::filesystem::temp_directory_path() /
               ("varnolt-race-items-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::filesystem::copy(race_test::ResourcesRoot() / "Race", root / "Race",
                              std::filesystem::copy_options::recursive);
        Write("Fx/Puff", R"({"name": "Puff", "transform": {"rotation": [0, 90, 0]}})");
        // Takes half of the score and then adds nothing, so the share and the amount can be told
        // apart in the recorded changes.
        Write("Items/Halve", R"({"name": "Halve", "layer": "Pickup",
            "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]},
                           {"type": "ScoreItem", "_scorePercentage": -0.5, "_score": 0,
                            "_pickupEffect": "Fx/Puff", "_pickupEffectOffset": [0, 2, 0]}]})");
        // The boxes are 0.8 wide with centres 0.7 apart, so neighbours overlap by 0.1: A covers x
        // from -1.1 to -0.3 and B from -0.4 to 0.4. Each arc names the other two as its
        // neighbours.
        Write("Items/Arcs", R"({"name": "Arcs", "children": [
            {"name": "A", "layer": "Pickup", "transform": {"position": [-0.7, 0, 0]},
             "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.8, 2, 0.4]},
                            {"type": "ScoreArc", "_score": 5, "_adjacentArcs": ["B", "C"]}]},
            {"name": "B", "layer": "Pickup",
             "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.8, 2, 0.4]},
                            {"type": "ScoreArc", "_score": 15, "_adjacentArcs": ["A", "C"]}]},
            {"name": "C", "layer": "Pickup", "transform": {"position": [0.7, 0, 0]},
             "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.8, 2, 0.4]},
                            {"type": "ScoreArc", "_score": 25, "_adjacentArcs": ["A", "B"]}]}]})");
        race = std::make_unique<race_test::RaceWorld>(root);
        race_test::AddGround(race->world(), 0.0F, 100.0F);
        racer = &race_test::SpawnRacer(*race, {0.0F, 0.02F, 2.0F});
        score = racer->GetComponent<game::CharacterScore>();
        // The step comes before the subscription, so the score has started and deltas holds only
        // what a test causes.
        race->world().Step(1.0F / 60.0F);
        score->OnChange.Subscribe([this](int d) { deltas.push_back(d); });
    }
    void TearDown() override {
        // The world goes first, so nothing that uses the folder is alive when it is deleted. The
        // racer and score pointers dangle from here on.
        race.reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        const auto file = root / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the world is built.
        std::ofstream(file) << text;
    }
    // The path must name an existing template, since the lookup is dereferenced unchecked. Moving
    // the instance carries its children along, which places all three arcs at once.
    engine::GameObject& Place(const char* path, const engine::Vec3& at) {
        engine::GameObject& o =
            race->resources().Instantiate(race->world(), *race->resources().FindTemplate(path));
        o.transform().SetPosition(at);
        return o;
    }

    std::filesystem::path root;
    std::unique_ptr<race_test::RaceWorld> race;
    engine::GameObject* racer = nullptr;
    game::CharacterScore* score = nullptr;
    std::vector<int> deltas;
};

TEST_F(ScoreItemTest, ItemAppliesShareThenAmountGoesAwayAndLeavesItsEffect) {
    engine::GameObject& item = Place("Items/Halve", {0.0F, 1.0F, 10.0F});
    // The handle turns false once the object is destroyed; the plain reference must not be used
    // after the run.
    engine::Ref<engine::GameObject> handle(item);
    racer->GetComponent<game::CharacterMovement>()->StartMoving();
    Simulate(race->world(), 1.8F);
    EXPECT_EQ(score->Value(), 50);
    // The share comes first, 100 * -0.5 = -50, and is taken from the current score. The amount of
    // 0 is still reported as a change of its own.
    EXPECT_EQ(deltas, (std::vector<int>{-50, 0}));
    EXPECT_FALSE(handle);
    engine::GameObject* puff = race->world().Find("Puff");
    ASSERT_NE(puff, nullptr);
    const engine::Vec3 at = puff->transform().position();
    // The item's height of 1 plus the effect offset of 2.
    EXPECT_FLOAT_EQ(at.y, 3.0F);
    EXPECT_FLOAT_EQ(at.z, 10.0F);
    // The effect keeps the rotation from its own template.
    EXPECT_NEAR(puff->transform().eulerAngles().y, 90.0F, 1e-3F);
}

TEST_F(ScoreItemTest, ARacerBrushingThreeArcsTakesOneAndTheOthersGo) {
    engine::GameObject& arcs = Place("Items/Arcs", {0.0F, 1.1F, 10.0F});
    // Handles are taken before the run, because the children themselves will be gone after it.
    std::vector<engine::Ref<engine::GameObject>> parts;
    for (const auto& child : arcs.children()) {
        parts.emplace_back(child.get());
    }
    racer->GetComponent<game::CharacterMovement>()->StartMoving();
    Simulate(race->world(), 1.8F);
    ASSERT_EQ(deltas.size(), 2U);  // one arc: its share (0) and its amount
    EXPECT_EQ(deltas[0], 0);
    // Which arc the racer touches first is left open; what counts is that only one pays.
    EXPECT_TRUE(deltas[1] == 5 || deltas[1] == 15 || deltas[1] == 25);
    for (const auto& part : parts) {
        EXPECT_FALSE(part);
    }
}

TEST_F(ScoreItemTest, ArcDisabledByANeighbourIgnoresALateGrab) {
    // Far down the track from a racer that is never started, so only the direct calls below can
    // grab anything.
    engine::GameObject& arcs = Place("Items/Arcs", {0.0F, 1.1F, 50.0F});
    race->world().Step(1.0F / 60.0F);
    auto* a = arcs.transform().Find("A")->gameObject().GetComponent<game::ScoreArc>();
    auto* b = arcs.transform().Find("B")->gameObject().GetComponent<game::ScoreArc>();
    a->GrabReward(*score);
    EXPECT_FALSE(b->enabled());
    b->GrabReward(*score);  // in the same step, before the end of the frame
    a->GrabReward(*score);  // the taken arc itself is still there until then
    // 100 + 5 + 5: the two grabs of A count, while B's 15 never arrives because B was disabled by
    // the first one.
    EXPECT_EQ(score->Value(), 110);
    EXPECT_EQ(deltas, (std::vector<int>{0, 5, 0, 5}));
}

}  // namespace
