#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/windows/rewards/BaseRewardSection.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// How a reward section's advertisement button comes back after Begin() hid it: a binding of
// the section's template that, _delay seconds after each Begin(), shows the button, waits
// until an advertisement is ready (the button shows its loading look meanwhile) and then runs
// the button's reward routine (the multiplier's countdown). The owner's own hiding within
// the delay (the lose screen's HideRewardButton) is therefore only for the first moment. An
// owner that offers no advertisement at all (a daily gift that cannot be multiplied) disables
// the binding before Begin().
class RewardButtonReveal : public engine::Component {
public:
    void OnCreate() override;
    bool Revealing() const { return static_cast<bool>(_reveal); }

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Routine Reveal();

    engine::Ref<BaseRewardSection> _section;
    float _delay = 1.0F;
    engine::RoutineHandle _reveal;
};

}  // namespace game
