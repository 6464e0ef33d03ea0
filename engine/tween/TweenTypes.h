#pragma once

// Template names of the tween enumerations, so a template field of type Ease or LoopType can
// be written "OutQuad" or "Yoyo". Header-only: engine_tween itself does not depend on the
// resource layer; whoever registers types links it already.

#include <string>
#include <utility>
#include <vector>

#include "engine/resources/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

inline void RegisterTweenTypes(TypeRegistry& registry) {
    std::vector<std::pair<std::string, Ease>> eases;
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        eases.emplace_back(std::string(EaseName(ease)), ease);
    }
    registry.RegisterEnum<Ease>(std::move(eases));
    registry.RegisterEnum<LoopType>({{"Restart", LoopType::Restart},
                                     {"Yoyo", LoopType::Yoyo},
                                     {"Incremental", LoopType::Incremental}});
    registry.RegisterEnum<RotateMode>({{"Fast", RotateMode::Fast},
                                       {"FullTurn", RotateMode::FullTurn},
                                       {"WorldAxisAdd", RotateMode::WorldAxisAdd},
                                       {"LocalAxisAdd", RotateMode::LocalAxisAdd}});
}

}  // namespace engine
