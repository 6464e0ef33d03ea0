/*
 * Turns each OnBegin of the section into a delayed return of its advertisement button. _reveal
 * holds the routine in progress and is empty otherwise.
 */
#include "game/ui/windows/rewards/RewardButtonReveal.h"

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void RewardButtonReveal::Describe(engine::TypeBuilder& t) {
    t.Field("_section", &RewardButtonReveal::_section).Field("_delay", &RewardButtonReveal::_delay);
}

void RewardButtonReveal::OnCreate() {
    if (BaseRewardSection* section = _section.get()) {
        section->OnBegin.Subscribe(*this, [this] {
            // A new Begin restarts the delay: with 1 second and a second Begin after 0.6, the
            // button returns 1.6 seconds after the first.
            if (_reveal) {
                StopRoutine(_reveal);
            }
            _reveal = gameObject().activeInHierarchy() && enabled() ? StartRoutine(Reveal())
                                                                    : engine::RoutineHandle{};
        });
    }
}

engine::Routine RewardButtonReveal::Reveal() {
    co_await engine::Seconds{_delay};
    // Looked up after the delay, since the section may have gone meanwhile.
    RewardButton* button = _section ? _section->RewardButton() : nullptr;
    if (button != nullptr) {
        button->Begin();
        co_await button->ADsLoadingRoutine();
        co_await button->RewardRoutine();
    }
    _reveal = {};
}

}  // namespace game
