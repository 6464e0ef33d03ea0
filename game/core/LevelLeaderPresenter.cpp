/*
 * Keeps a crown over the race leader. OnCreate finds the level on the same object and makes the
 * crown hidden, so it has to run before Enable can show it. While the presenter is active,
 * OnLateUpdate eases one stored offset towards the one for the leader's action and adds it to the
 * leader's position.
 */
#include "game/core/LevelLeaderPresenter.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Presentation.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "game/core/Level.h"
#include "game/race/Character.h"

namespace game {

namespace {

// The step is capped at the distance left, so the result lands on the target without overshooting:
// from 2.1 to 1.6 in steps of 0.2 it gives 1.9, 1.7, then 1.6. The zero test matters for a
// negative maxStep, which would otherwise divide by zero.
engine::Vec3 MoveTowards(const engine::Vec3& from, const engine::Vec3& to, float maxStep) {
    const engine::Vec3 d = to - from;
    const float length = glm::length(d);
    return length <= maxStep || length == 0.0F ? to : from + d * (maxStep / length);
}

}  // namespace

void LevelLeaderPresenter::Describe(engine::TypeBuilder& t) {
    t.Field("_crownTemplate", &LevelLeaderPresenter::_crownTemplate)
        .Field("_runPositionOffset", &LevelLeaderPresenter::_runPositionOffset)
        .Field("_swimPositionOffset", &LevelLeaderPresenter::_swimPositionOffset)
        .Field("_flyPositionOffset", &LevelLeaderPresenter::_flyPositionOffset);
}

void LevelLeaderPresenter::OnCreate() {
    _level = gameObject().GetComponent<Level>();
    if (_crownTemplate.empty() || !engine::WorldShowsPresentation(world())) {
        RestHooks(engine::kHookLateUpdate);  // no crown to slide over the leader
        return;
    }
    auto* resources = world().GetServer<engine::Resources>();
    const engine::Template* tpl =
        resources != nullptr ? resources->FindTemplate(_crownTemplate) : nullptr;
    // A world without a resources server ends up here too, as tpl is then null.
    if (tpl == nullptr) {
        throw std::invalid_argument(gameObject().name() + ": no crown template " + _crownTemplate);
    }
    engine::GameObject& crown = resources->Instantiate(world(), *tpl, &transform());
    crown.SetActive(false);
    _crown = &crown;
}

const engine::Vec3& LevelLeaderPresenter::OffsetOf(CharacterAction action) const {
    switch (action) {
        case CharacterAction::Running:
            return _runPositionOffset;
        case CharacterAction::Swimming:
            return _swimPositionOffset;
        case CharacterAction::Flying:
            return _flyPositionOffset;
    }
    throw std::out_of_range("action: " + std::to_string(static_cast<int>(action)) +
                            " is not a racer action");
}

void LevelLeaderPresenter::Enable() {
    _isActive = true;
    if (_crown) {
        _crown->SetActive(true);
    }
    // Takes the leader's offset whole, so the crown does not slide in from zero or from where an
    // earlier run left it.
    if (const Character* leader = _level ? _level->Leader() : nullptr) {
        _offset = OffsetOf(leader->GetAction());
    }
}

void LevelLeaderPresenter::Disable() {
    _isActive = false;
    if (_crown) {
        _crown->SetActive(false);
    }
}

void LevelLeaderPresenter::OnLateUpdate() {
    if (!_isActive || !_level || !_crown) {
        return;
    }
    const Character* leader = _level->Leader();
    if (leader == nullptr) {
        return;
    }
    // Only the offset is eased. The leader's position is added in full below, so a change of
    // leader moves the crown within one frame. A frame of 0.02 seconds shifts the offset by at
    // most 0.08.
    _offset = MoveTowards(_offset, OffsetOf(leader->GetAction()), kSlideSpeed * time().deltaTime);
    if (_crown) {
        _crown->transform().SetPosition(leader->transform().position() + _offset);
    }
}

}  // namespace game
