#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/SliderControl.h"
#include "game/ui/Window.h"

namespace game {

// An alternative control screen ("UI/Windows/SliderControlWindow") that the level flow does
// not open: a state slider at "View/SliderControl". Choosing a state raises OnButtonClick; the
// opener reads the state from the control.
class SliderControlWindow final : public ParameterWindow<std::vector<uint32_t>> {
public:
    int ZOrder() const override { return 4; }
    bool NeedShowBackground() const override { return false; }

    void OnCreate() override;
    void OnShow(const std::vector<uint32_t>& states) override;
    void OnHidden() override;
    void SyncControlView() {}

    SliderControl* Control() const { return _control.get(); }

private:
    void OnSelectedStateHandler(uint32_t state);

    engine::Ref<SliderControl> _control;
    uint64_t _selectedToken = 0;
};

}  // namespace game
