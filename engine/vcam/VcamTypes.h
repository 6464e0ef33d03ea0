#pragma once

namespace engine {

class TypeRegistry;

// Registers VirtualCamera, CameraBrain, TargetGroup (and its member struct) and ShakeFeedback
// for templates. Their Ease fields take the names RegisterTweenTypes gives.
void RegisterVcamTypes(TypeRegistry& registry);

}  // namespace engine
