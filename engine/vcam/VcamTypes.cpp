/*
 * Binds the camera component types to the names they are registered under.
 */
#include "engine/vcam/VcamTypes.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/ShakeFeedback.h"
#include "engine/vcam/TargetGroup.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void RegisterVcamTypes(TypeRegistry& registry) {
    // TargetGroupMember goes through RegisterStruct because it is no Component, just a value held
    // in a TargetGroup's members list.
    registry.Register<VirtualCamera>("VirtualCamera")
        .Register<CameraBrain>("CameraBrain")
        .Register<TargetGroup>("TargetGroup")
        .RegisterStruct<TargetGroupMember>("TargetGroupMember")
        .Register<ShakeFeedback>("ShakeFeedback");
}

}  // namespace engine
