#include "game/ui/windows/market/BaseMarketSectionUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/base/NullReferenceError.h"

namespace game {

void BaseMarketSectionUI::Init() {
    _pagesContainer = transform().Find(PAGES_CONTAINER_PATH);
    if (_pagesContainer == nullptr) {
        throw NullReferenceError("Market section \"" + gameObject().name() + "\" has no child \"" +
                                 std::string(PAGES_CONTAINER_PATH) + "\"");
    }
}

}  // namespace game
