#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/ui/windows/buffs/BuffPresenter.h"

namespace game {

// The main screen's row of buff buttons: every BuffPresenter below it. Init() shows them
// exactly when the buff section is switched on in this build.
class BuffSection : public engine::Component {
public:
    void Init();
    void SetShineActive(bool /*status*/) {}
    const std::vector<engine::Ref<BuffPresenter>>& Content() const { return _content; }

private:
    std::vector<engine::Ref<BuffPresenter>> _content;
};

}  // namespace game
