/*
 * Registers both audio components; AudioSource describes its fields, while AudioListener holds
 * just a runtime pointer and describes none.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Register<AudioSource>("AudioSource").Register<AudioListener>("AudioListener");
}

}  // namespace engine
