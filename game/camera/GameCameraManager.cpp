/*
 * Switches between camera layers in two passes: the first finds the active layer whose pose is
 * shared, the second moves and toggles every live layer.
 */
#include "game/camera/GameCameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/TypeRegistry.h"

namespace game::Game {

void CameraManager::Describe(engine::TypeBuilder& t) {
    t.Field("_layers", &CameraManager::_layers);
}

void CameraManager::SoloLayer(std::string_view layerName) {
    // The first active layer in list order supplies the pose. With none active, each layer keeps
    // its own.
    const engine::GameObject* shown = nullptr;
    for (const engine::Ref<engine::GameObject>& layer : _layers) {
        if (layer && layer->activeSelf()) {
            shown = layer.get();
            break;
        }
    }
    // The pose is read before any layer moves or switches, so every one gets the same.
    const engine::Vec3 position = shown != nullptr ? shown->transform().position() : engine::Vec3{};
    const engine::Quat rotation = shown != nullptr ? shown->transform().rotation() : engine::Quat{};
    for (const engine::Ref<engine::GameObject>& ref : _layers) {
        engine::GameObject* layer = ref.get();
        if (layer == nullptr) {
            continue;
        }
        if (shown != nullptr) {
            layer->transform().SetPosition(position);
            layer->transform().SetRotation(rotation);
        }
        // The pose is set first, so a layer is in place when it switches on. A name no layer has
        // turns them all off; a shared name turns on each that has it.
        layer->SetActive(layer->name() == layerName);
    }
}

}  // namespace game::Game
