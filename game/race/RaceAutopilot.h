#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/race/CharacterAction.h"
#include "game/race/CharacterMovement.h"

namespace engine {
class PhysicsServer;
}

namespace game {

class Character;

// Drives a racer the way a good player would: it looks at the terrain just ahead and under
// the racer and switches to the action that terrain needs. It sees only what the racer could
// see (ground and water by ray casts), never the level's layout.
//
// With a reaction delay it plays like a person who is that late: each switch it wants is made
// once it has wanted that same switch for the delay, and a racer standing still with nothing
// wanted tries the next action (a runner glides, a glider dives, a swimmer runs), each try
// after standing still for the delay again. With no delay it switches the frame it sees.
class RaceAutopilot : public engine::Component {
public:
    // What lies a little ahead of a runner.
    enum class Ahead { Ground, Water, Drop };

    void OnCreate() override;
    void OnUpdate() override;

    // Off: the autopilot only advises (Choose) and whoever asks switches, through the switch
    // screen like a player.
    void SetDriving(bool driving) { _driving = driving; }
    // Seconds; negative counts as none.
    void SetReactionDelay(float seconds) { _reactionDelay = seconds > 0.0F ? seconds : 0.0F; }
    float reactionDelay() const { return _reactionDelay; }
    // The action the racer should switch to now, none when the current one suits what lies
    // ahead (or the racer is not moving).
    std::optional<CharacterAction> Choose() const;

    // How far ahead of a runner the autopilot looks for water and drops.
    static constexpr float kLookAhead = 2.5F;

    // The terrain at distance ahead of position, for a racer with these masks.
    Ahead Look(const engine::Vec3& position, float distance) const;

private:
    // The looks FirstChangeAhead takes, one every half unit.
    static constexpr size_t kLooks = static_cast<size_t>(kLookAhead * 2.0F + 1e-3F);

    static engine::Vec3 LookFrom(const engine::Vec3& position, float distance);
    // What Look answers where no ground is found below from: water or a drop.
    Ahead NoGroundAt(const engine::PhysicsServer& physics, const engine::Vec3& from) const;
    void Decide();
    void DecideLate();
    // Whether the racer stands still where it should be moving (not while it dives).
    bool StandingStill() const;
    static CharacterAction NextTry(CharacterAction current);
    std::optional<CharacterAction> ChooseFor(CharacterAction current) const;
    // The first terrain other than ground within the look-ahead, or ground.
    Ahead FirstChangeAhead() const;
    Ahead LookAhead(const engine::PhysicsServer& physics, const engine::Vec3& p) const;

    Character* _character = nullptr;
    CharacterMovement* _movement = nullptr;
    engine::PhysicsServer* _physics = nullptr;
    // What the last look-ahead looked from: on a frame with no physics step and the racer where
    // it was, its answer stands.
    mutable std::optional<TerrainQueryKey> _lookedFrom;
    mutable Ahead _lookedAhead = Ahead::Ground;
    bool _driving = true;
    float _reactionDelay = 0.0F;
    // The late player's state: the switch it wants and since when, and since when it stands.
    std::optional<CharacterAction> _wanted;
    double _wantedSince = 0.0;
    std::optional<double> _stillSince;
};

}  // namespace game
