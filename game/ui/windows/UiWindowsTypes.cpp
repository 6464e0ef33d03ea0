#include "game/ui/windows/UiWindowsTypes.h"

#include "engine/resources/TypeRegistry.h"
#include "game/ui/windows/DeveloperAdsWindow.h"

namespace game {

void RegisterUiWindowsTypes(engine::TypeRegistry& registry) {
    registry.Register<DeveloperAdsWindow>("DeveloperAdsWindow");
}

}  // namespace game
