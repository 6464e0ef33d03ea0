/*
 * Fetches the one registry that a world's cameras, shakes and brains share.
 */
#include "engine/vcam/VcamRegistry.h"

#include "engine/core/World.h"

namespace engine {

VcamRegistry& VcamRegistry::Of(World& world) {
    return world.Local<VcamRegistry>();
}

}  // namespace engine
