#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/race/CharacterAction.h"

namespace engine {
class PhysicsServer;
}

namespace game {

class Character;
class CharacterMovement;

// Drives a racer the way a good player would: it looks at the terrain just ahead and under
// the racer and switches to the action that terrain needs. It sees only what the racer could
// see (ground and water by ray casts), never the level's layout.
class RaceAutopilot : public engine::Component {
public:
    // What lies a little ahead of a runner.
    enum class Ahead { Ground, Water, Drop };

    void OnCreate() override;
    void OnUpdate() override;

    // Off: the autopilot only advises (Choose) and whoever asks switches, through the switch
    // screen like a player.
    void SetDriving(bool driving) { _driving = driving; }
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
    std::optional<CharacterAction> ChooseFor(CharacterAction current) const;
    // The first terrain other than ground within the look-ahead, or ground.
    Ahead FirstChangeAhead() const;

    Character* _character = nullptr;
    CharacterMovement* _movement = nullptr;
    bool _driving = true;
};

}  // namespace game
