/*
 * Adds the crown presenter, the sky and the spectator groups to a built level template. The first
 * two go on every level; spectators follow only if the course file lists distances for the level.
 * Each distance is matched against the colliders under Track/Ground to find the height to stand
 * at, so the ground must already be in the template.
 */
#include "tools/levelgen/Spectators.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace levelgen {

namespace {

using Json = nlohmann::ordered_json;

// Looks at direct children only and returns the first match, or null. The pointer goes into
// parent's own array, so it is good only until that array changes.
const Json* Child(const Json& parent, const std::string& name) {
    if (!parent.contains("children")) {
        return nullptr;
    }
    for (const Json& child : parent["children"]) {
        if (child.value("name", "") == name) {
            return &child;
        }
    }
    return nullptr;
}

// The top of the ground box under distance z, if any.
std::optional<float> GroundTopAt(const Json& level, float z) {
    const Json* track = Child(level, "Track");
    const Json* ground = track != nullptr ? Child(*track, "Ground") : nullptr;
    if (ground == nullptr || !ground->contains("children")) {
        return std::nullopt;
    }
    for (const Json& piece : (*ground)["children"]) {
        if (!piece.contains("transform") || !piece["transform"].contains("position")) {
            continue;
        }
        // value() gives an empty array for a piece without components, so such a piece is passed
        // over.
        for (const Json& c : piece.value("components", Json::array())) {
            if (c.value("type", "") != "BoxCollider" || !c.contains("size")) {
                continue;
            }
            const Json& p = piece["transform"]["position"];
            const Json& size = c["size"];
            const float half = size[2].get<float>() * 0.5F;
            // Both ends count, so where two boxes meet the one listed first decides the height. A
            // box at z 50 with length 20 covers 40 to 60; at y -0.5 with height 1 its top is 0.
            if (z >= p[2].get<float>() - half && z <= p[2].get<float>() + half) {
                return p[1].get<float>() + size[1].get<float>() * 0.5F;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

void AddLevelPresentation(Json& level, uint32_t levelId, const nlohmann::json& courseFile) {
    // Done before the spectators are looked up, because that part returns early for a level that
    // lists none.
    level["components"].push_back(
        Json{{"type", "LevelLeaderPresenter"}, {"_crownTemplate", "Race/Crown"}});
    // The sky's look, built only where the level is drawn: a headless race has no sky to blend.
    level["children"].push_back(Json{
        {"name", "Sky"},
        {"components", Json::array({Json{{"type", "DrawnInstance"}, {"_template", "Race/Sky"}}})}});
    const std::string id = std::to_string(levelId);
    // JSON object keys are text, so level 3 is looked up as "3".
    if (!courseFile.contains("spectators") || !courseFile["spectators"].is_object() ||
        !courseFile["spectators"].contains(id)) {
        return;
    }
    const nlohmann::json& spots = courseFile["spectators"][id];
    if (!spots.is_array()) {
        throw std::invalid_argument("level " + id + ": \"spectators\" is a list of distances");
    }
    Json groups = Json::array();
    for (const nlohmann::json& spot : spots) {
        if (!spot.is_number()) {
            throw std::invalid_argument("level " + id + ": a spectators distance is a number");
        }
        const float z = spot.get<float>();
        // A distance over a gap has no height to stand at, so it stops the build instead of
        // getting a guessed one.
        const std::optional<float> top = GroundTopAt(level, z);
        if (!top) {
            throw std::invalid_argument("level " + id + ": no ground for spectators at " +
                                        std::to_string(z));
        }
        // Built only where the level is drawn: a headless race never meets a spectator.
        groups.push_back(Json{
            {"name", "Spectators" + std::to_string(groups.size() + 1)},
            {"transform", {{"position", {0.0F, *top, z}}}},
            {"components",
             Json::array({Json{{"type", "DrawnInstance"}, {"_template", "Race/Spectators"}}})}});
    }
    // Added after the loop, once every distance has found its ground. An empty list still gives an
    // empty group here.
    level["children"].push_back(Json{{"name", "Spectators"}, {"children", std::move(groups)}});
}

}  // namespace levelgen
