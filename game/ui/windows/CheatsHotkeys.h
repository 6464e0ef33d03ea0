#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/Window.h"

namespace game {

// A developer hotkey of the game scene: the confirm key (Space) hides every visible window
// and brings them back on the next press. It removes itself as soon as it is created, so in
// this build it never runs.
class CheatsHotkeys : public engine::Component {
public:
    static constexpr size_t kInitialCapacity = 10;

    CheatsHotkeys() { windows.reserve(kInitialCapacity); }

    void OnCreate() override;
    void OnDestroy() override;
    // What one press of the key does.
    void Toggle();

    std::vector<engine::Ref<Window>> windows;

private:
    uint64_t _inputToken = 0;
};

}  // namespace game
