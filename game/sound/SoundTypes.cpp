/*
 * Registers the catalogue's data types as structs and the manager as a component, so that a
 * "SoundsManager" template can be built with its nested content.
 */
#include "game/sound/SoundTypes.h"

#include "engine/resources/TypeRegistry.h"
#include "game/sound/SoundClip.h"
#include "game/sound/SoundsManager.h"

namespace game {

void RegisterSoundTypes(engine::TypeRegistry& registry) {
    registry.RegisterStruct<SoundClip>("SoundClip")
        .RegisterStruct<SoundPack>("SoundPack")
        .RegisterStruct<SoundContent>("SoundContent")
        .Register<SoundsManager>("SoundsManager");
}

}  // namespace game
