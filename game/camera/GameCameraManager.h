#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class TypeBuilder;
}

namespace game::Game {

// Alternative camera set-ups of which one is shown (bound to buttons in templates; not the
// static CameraManager facade).
class CameraManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    // Shows only the layer object called layerName, each layer taking the place of the one
    // that was showing.
    void SoloLayer(std::string_view layerName);

    std::vector<engine::Ref<engine::GameObject>>& layers() { return _layers; }

private:
    std::vector<engine::Ref<engine::GameObject>> _layers;
};

}  // namespace game::Game
