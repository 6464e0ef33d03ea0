/*
 * Turns the loot part of a course file into extra nodes of a level template. ReadLootPlan checks
 * the entries for one level and fills a LootPlan, starting from its defaults. PlaceLoot then reads
 * the built template, collects the player's items in course order and gives evenly spaced ones a
 * trigger gate and a coin spawner. The template's items and finish must be in place by then, since
 * positions are measured from them. The nodes find one another by path strings, so a name written
 * in one helper must match the path written in another.
 */
#include "tools/levelgen/Loot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/levelgen/LevelLayout.h"

namespace levelgen {

namespace {

using Json = nlohmann::ordered_json;

// Upper limit for coinSpawners, enforced in ReadLootPlan; PlaceLoot itself limits the count only
// by the items it finds.
constexpr int kMaxSpawners = 10;
// How far before its score item the gate that drops the coins stands, and how far ahead of
// the gate the coins pop up: they hop and wait about two seconds before they fly, and should
// still be in front of the camera by then.
constexpr float kSpawnerLead = 4.0F;
// Counted from the gate, not from the item: an item at z 100 has its gate at 96 and its spawner at
// 96 + 22 = 118.
constexpr float kCoinsAhead = 22.0F;
// How far before the finish the last spawner may stand: a coin takes up to four seconds from
// its spawner to the counter, and every coin is to be banked with the race that dropped it.
constexpr float kLastSpawnerBeforeFinish = 45.0F;

// Marked noreturn because callers go on as if the value they just checked were good.
[[noreturn]] void Fail(uint32_t id, const std::string& what) {
    throw std::invalid_argument("level " + std::to_string(id) + " loot: " + what);
}

// Height and distance of an item. Its x is not kept, because gate and spawner both stand on
// kPlayerLane.
struct Anchor {
    float y = 0.0F;
    float z = 0.0F;
};

// Takes the first direct child named "Finish". That child must have a transform with a
// three-number position, since the lookups on a const Json do not add missing keys.
float FinishZ(const Json& level) {
    for (const Json& child : level["children"]) {
        if (child.value("name", "") == "Finish") {
            return child["transform"]["position"][2].get<float>();
        }
    }
    throw std::invalid_argument("a level without a finish has no room for loot");
}

// The player's score items and arc groups along the course, far enough from the finish.
std::vector<Anchor> PlayerPickups(const Json& level) {
    // The limit applies to items, but an item's gate stands kSpawnerLead before it, so the lead is
    // added back. With the finish at 300, items up to 259 count and the last gate can stand at
    // 255, which is 45 before the finish.
    const float lastZ = FinishZ(level) - kLastSpawnerBeforeFinish + kSpawnerLead;
    std::vector<Anchor> out;
    for (const Json& child : level["children"]) {
        if (child.value("name", "") != "Items") {
            continue;
        }
        for (const Json& item : child["children"]) {
            const std::string name = item.value("name", "");
            // The player's items are told apart by a name ending in 'P'. The empty test has to
            // come first, because back() on an empty string is undefined.
            if (name.empty() || name.back() != 'P' || !item.contains("transform")) {
                continue;
            }
            const Json& p = item["transform"]["position"];
            if (p[2].get<float>() <= lastZ) {
                out.push_back({p[1].get<float>(), p[2].get<float>()});
            }
        }
    }
    // PlaceLoot picks by index and takes neighbours in the list for neighbours on the course, so
    // the order must follow z, whatever order the template lists the items in.
    std::sort(out.begin(), out.end(), [](const Anchor& a, const Anchor& b) { return a.z < b.z; });
    return out;
}

// Three decimals, as the rest of the level is written.
double Tidy(float v) {
    // Widened to double before rounding, so that the number is written short: 0.6F is about
    // 0.60000002 as a double and comes out as 0.6.
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

// The box is centred on the item's height, so it reaches 6 below and 6 above it.
constexpr float kGateHeight = 12.0F;

Json Vec(float x, float y, float z) {
    return Json::array({Tidy(x), Tidy(y), Tidy(z)});
}

// The gate on the player's lane and, further on, the spawner it sets off. The gate stands tall
// because the course under it may be water or a gap: a racer swimming below the pick-ups' height
// or gliding above it still runs through.
void AddSpawner(Json& into, int index, const std::string& conf, const Anchor& at) {
    // The number ties the pair together: gate 2 names "Loot/CoinSpawner2" as its target. That path
    // holds only while PlaceLoot calls the group "Loot" and the spawner below keeps its name.
    const std::string n = std::to_string(index);
    into.push_back(Json{
        {"name", "CoinGate" + n},
        {"layer", "Pickup"},
        {"transform", {{"position", Vec(kPlayerLane, at.y, at.z - kSpawnerLead)}}},
        {"components",
         Json::array(
             {Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec(1.6F, kGateHeight, 0.6F)}},
              Json{{"type", "LootSpawnTrigger"}, {"_spawner", "Loot/CoinSpawner" + n}}})}});
    // A sibling of the gate, not its child, so its position is written out in full from the same
    // anchor, half a unit above the item's height.
    into.push_back(
        Json{{"name", "CoinSpawner" + n},
             {"transform",
              {{"position", Vec(kPlayerLane, at.y + 0.5F, at.z - kSpawnerLead + kCoinsAhead)}}},
             {"components", Json::array({Json{{"type", "LootSpawner"}, {"_confPath", conf}}})}});
}

Json Rect(const Json& position, const Json& size) {
    return Json{{"type", "RectTransform"}, {"_anchoredPosition", position}, {"_sizeDelta", size}};
}

// Two keys only: low is the colour at time 0 and high the colour at time 1.
Json Gradient(const char* low, const char* high) {
    return Json{{"keys", Json::array({Json{{"time", 0}, {"color", low}},
                                      Json{{"time", 1}, {"color", high}}})}};
}

// One racer's grade, bar and floating numbers, kept over its head.
Json RacerDisplay(const std::string& racer) {
    // Prefix of the full paths by which the components below find their texts and images. It
    // repeats the name of the root node made in ScoreDisplay, so the two must change together.
    const std::string self = "ScoreDisplay/" + racer;
    // The grade is two texts of the same size and wording, the shadow shifted by (3, -3).
    // ScoreMark is given both paths, so that the pair can show the same letter.
    Json mark = Json{
        {"name", "Mark"},
        {"layer", "UI"},
        {"components", Json::array({Rect(Json::array({0, 40}), Json::array({120, 70}))})},
        {"children",
         Json::array(
             {Json{{"name", "Shadow"},
                   {"layer", "UI"},
                   {"components", Json::array({Rect(Json::array({3, -3}), Json::array({120, 70})),
                                               Json{{"type", "Text"},
                                                    {"_text", "B"},
                                                    {"_fontSize", 52},
                                                    {"_color", "#00000090"},
                                                    {"_raycastTarget", false}}})}},
              Json{{"name", "Letter"},
                   {"layer", "UI"},
                   {"components", Json::array({Rect(Json::array({0, 0}), Json::array({120, 70})),
                                               Json{{"type", "Text"},
                                                    {"_text", "B"},
                                                    {"_fontSize", 52},
                                                    {"_raycastTarget", false}}})}}})}};
    // The fill is 136 by 14 inside a bar of 140 by 18, which leaves a rim of 2 units on each side.
    // ScoreProgressBar gets the path of the fill, not of the bar.
    Json bar = Json{
        {"name", "Bar"},
        {"layer", "UI"},
        {"components",
         Json::array(
             {Rect(Json::array({0, 0}), Json::array({140, 18})),
              Json{{"type", "Image"}, {"_color", "#00000080"}, {"_raycastTarget", false}}})},
        {"children",
         Json::array(
             {Json{{"name", "Fill"},
                   {"layer", "UI"},
                   {"components", Json::array({Rect(Json::array({0, 0}), Json::array({136, 14})),
                                               Json{{"type", "Image"},
                                                    {"_type", "Filled"},
                                                    {"_fillMethod", "Horizontal"},
                                                    {"_raycastTarget", false}}})}}})}};
    Json floating =
        Json{{"name", "Changes"},
             {"layer", "UI"},
             {"components", Json::array({Rect(Json::array({0, 0}), Json::array({10, 10}))})}};
    // The racer's name serves both as the node's name and as the Target and Character of the
    // components, so it must be the name the racer goes by in the level.
    return Json{{"name", racer},
                {"layer", "UI"},
                {"components", Json::array({Rect(Json::array({0, 0}), Json::array({160, 120})),
                                            Json{{"type", "AnchorToTarget"},
                                                 {"Target", racer},
                                                 {"_offset", Vec(0.0F, 40.0F, 0.0F)},
                                                 {"_localOffset", Vec(0.0F, 2.2F, 0.0F)}},
                                            Json{{"type", "ScoreMark"},
                                                 {"Character", racer},
                                                 {"_text", self + "/Mark/Letter"},
                                                 {"_textShadow", self + "/Mark/Shadow"},
                                                 {"_fillGradient", Gradient("#FF5A3C", "#FFE14D")}},
                                            Json{{"type", "ScoreProgressBar"},
                                                 {"Character", racer},
                                                 {"_fillImage", self + "/Bar/Fill"},
                                                 {"_fillGradient", Gradient("#E53935", "#43E97B")}},
                                            Json{{"type", "FloatingTextUI"},
                                                 {"Character", racer},
                                                 {"_floatingTpl", "UI/FloatingScore"},
                                                 {"_offset", Vec(0.0F, 80.0F, 0.0F)}}})},
                {"children", Json::array({mark, bar, floating})}};
}

// One canvas holds both racers' displays. Its name is the first part of the paths RacerDisplay
// writes.
Json ScoreDisplay() {
    return Json{
        {"name", "ScoreDisplay"},
        {"layer", "UI"},
        {"components", Json::array({Json{{"type", "Canvas"},
                                         {"_referenceResolution", Json::array({1080, 1920})},
                                         {"_matchWidthOrHeight", 0.5},
                                         {"_sortingOrder", -10}},
                                    Json{{"type", "RectTransform"}}})},
        {"children", Json::array({RacerDisplay("Player"), RacerDisplay("Bot")})}};
}

}  // namespace

// Without a "loot" key the defaults stand: no spawners, and the score display on. If several
// entries name the same level, they are applied in order, and a later one replaces only the keys
// it gives.
LootPlan ReadLootPlan(const nlohmann::json& courses, uint32_t id) {
    LootPlan plan;
    if (!courses.is_object() || !courses.contains("loot")) {
        return plan;
    }
    const auto& list = courses["loot"];
    if (!list.is_array()) {
        throw std::invalid_argument("\"loot\" is a list of levels");
    }
    for (const auto& entry : list) {
        // Checked before the id is compared, so one malformed entry stops every level that reads
        // the list that far. The parser stores whole numbers from 0 up as unsigned, so -1 and 3.0
        // are both refused.
        if (!entry.is_object() || !entry.contains("level") ||
            !entry["level"].is_number_unsigned()) {
            throw std::invalid_argument("every \"loot\" entry names its \"level\"");
        }
        if (entry["level"].get<uint32_t>() != id) {
            continue;
        }
        // A misspelt key would otherwise leave its default in force unnoticed. Only entries for
        // this level get here; another level's keys are checked when that level is built.
        for (const auto& [key, value] : entry.items()) {
            if (key != "level" && key != "coinSpawners" && key != "conf" && key != "scoreDisplay") {
                Fail(id, "unknown key \"" + key + "\"");
            }
        }
        if (entry.contains("coinSpawners")) {
            const auto& n = entry["coinSpawners"];
            if (!n.is_number_integer() || n.get<int>() < 0 || n.get<int>() > kMaxSpawners) {
                Fail(id,
                     "coinSpawners is a whole number from 0 to " + std::to_string(kMaxSpawners));
            }
            plan.coinSpawners = n.get<int>();
        }
        if (entry.contains("conf")) {
            // Only the form is checked: the string must not be empty. Whether such a record exists
            // is not looked up here.
            if (!entry["conf"].is_string() || entry["conf"].get<std::string>().empty()) {
                Fail(id, "conf is a record's string id");
            }
            plan.conf = entry["conf"].get<std::string>();
        }
        if (entry.contains("scoreDisplay")) {
            if (!entry["scoreDisplay"].is_boolean()) {
                Fail(id, "scoreDisplay is true or false");
            }
            plan.scoreDisplay = entry["scoreDisplay"].get<bool>();
        }
    }
    return plan;
}

void PlaceLoot(const LootPlan& plan, nlohmann::ordered_json& level) {
    Json spawners = Json::array();
    // Runs even when the plan asks for no spawners, so a level without a finish is refused in that
    // case too.
    const std::vector<Anchor> pickups = PlayerPickups(level);
    const int n = std::min(plan.coinSpawners, static_cast<int>(pickups.size()));
    // With 3 spawners and 10 pickups the indices are 10/6 = 1, 30/6 = 5 and 50/6 = 8. As n is at
    // most the number of pickups, no index repeats or runs past the end. With n at 0 the loop is
    // skipped, and so is the division by n.
    for (int k = 0; k < n; ++k) {
        // Spread over the course: the k-th of n takes the pickup at the middle of its share.
        const auto at =
            static_cast<size_t>((2 * k + 1) * pickups.size() / (2 * static_cast<size_t>(n)));
        AddSpawner(spawners, k + 1, plan.conf, pickups[at]);
    }
    // A level that got no spawner has no "Loot" group at all, rather than an empty one.
    if (!spawners.empty()) {
        level["children"].push_back(Json{{"name", "Loot"}, {"children", std::move(spawners)}});
    }
    if (plan.scoreDisplay) {
        level["children"].push_back(ScoreDisplay());
    }
}

}  // namespace levelgen
