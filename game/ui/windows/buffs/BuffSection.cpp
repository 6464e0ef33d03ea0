/*
 * Gathers the buff buttons and applies one build setting to them; a repeated Init() replaces the
 * list instead of adding to it.
 */
#include "game/ui/windows/buffs/BuffSection.h"

#include "engine/core/GameObject.h"
#include "game/base/Settings.h"

namespace game {

void BuffSection::Init() {
    std::vector<BuffPresenter*> found;
    gameObject().GetComponentsInChildren(found, true);
    _content.assign(found.begin(), found.end());
    for (BuffPresenter* presenter : found) {
        presenter->gameObject().SetActive(Settings::BUFF_SECTION_ENABLE);
    }
}

}  // namespace game
