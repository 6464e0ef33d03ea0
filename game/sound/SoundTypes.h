#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the sound catalogue's types for templates (the audio components are the
// engine's: engine::RegisterAudioTypes).
void RegisterSoundTypes(engine::TypeRegistry& registry);

}  // namespace game
