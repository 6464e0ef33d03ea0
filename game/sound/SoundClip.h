#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// One named sound of the catalogue: its audio (a resource path, "Sounds/coins_collect"), how
// it plays, and the source the manager made for it.
struct SoundClip {
    std::string name;
    std::string clip;
    float volume = 1.0F;
    float pitch = 1.0F;
    bool loop = false;
    bool disabled = false;  // Play skips it
    // Made by the manager when it is created; not part of the template.
    engine::Ref<engine::AudioSource> Source;

    static void Describe(engine::TypeBuilder& t);
};

// One set of clips; the manager uses one pack at a time.
struct SoundPack {
    std::vector<SoundClip> Clips;

    static void Describe(engine::TypeBuilder& t);
};

// Every pack of the game.
struct SoundContent {
    std::vector<SoundPack> Sounds;

    static void Describe(engine::TypeBuilder& t);
};

}  // namespace game
