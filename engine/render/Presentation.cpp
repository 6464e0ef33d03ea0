/*
 * Decides from the world's own flag first, and looks at its render server's driver name only when
 * that is unset.
 */
#include "engine/render/Presentation.h"

#include "engine/core/World.h"
#include "engine/render/RenderServer.h"

namespace engine {

bool WorldShowsPresentation(World& world) {
    if (world.Local<PresentationSettings>().showHeadless) {
        return true;
    }
    const auto* render = world.GetServer<RenderServer>();
    // A world without a render server counts as headless.
    return render != nullptr && render->driverName() != "null";
}

void ShowPresentationHeadless(World& world) {
    world.Local<PresentationSettings>().showHeadless = true;
}

}  // namespace engine
