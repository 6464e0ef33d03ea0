/*
 * Gives the registry the camera types under fixed text names and turns a CameraTypeEnum value into
 * text. A new phase has to be added to both the switch and the registered list, which are kept in
 * step by hand.
 */
#include "game/camera/CameraTypes.h"

#include <string>

#include "engine/resources/TypeRegistry.h"
#include "game/camera/CameraConstantWidth.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraFeedbacks.h"
#include "game/camera/CameraTargetFollower.h"
#include "game/camera/GameCameraManager.h"

namespace game {

std::string CameraTypeName(CameraTypeEnum type) {
    switch (type) {
        case CameraTypeEnum::START:
            return "START";
        case CameraTypeEnum::PLAY:
            return "PLAY";
        case CameraTypeEnum::FINISH:
            return "FINISH";
    }
    // Reached only by values outside the enumerators, such as 7 cast from a number, which gives
    // "7".
    return std::to_string(static_cast<int32_t>(type));
}

void RegisterCameraTypes(engine::TypeRegistry& registry) {
    registry.RegisterEnum<CameraTypeEnum>({{"START", CameraTypeEnum::START},
                                           {"PLAY", CameraTypeEnum::PLAY},
                                           {"FINISH", CameraTypeEnum::FINISH}});
    registry.RegisterStruct<CameraItem>("CameraItem")
        .Register<CameraController>("CameraController")
        .Register<CameraFeedbacks>("CameraFeedbacks")
        .Register<CameraTargetFollower>("CameraTargetFollower")
        .Register<CameraConstantWidth>("CameraConstantWidth")
        .Register<Game::CameraManager>("Game.CameraManager");
}

}  // namespace game
