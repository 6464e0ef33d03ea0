/*
 * Declares the fields that templates carry for the sound catalogue, nested from content through
 * packs to clips. Source is left out because SoundsManager fills it in at creation.
 */
#include "game/sound/SoundClip.h"

#include "engine/resources/TypeRegistry.h"

namespace game {

void SoundClip::Describe(engine::TypeBuilder& t) {
    t.Field("name", &SoundClip::name)
        .Field("clip", &SoundClip::clip)
        .Field("volume", &SoundClip::volume)
        .Field("pitch", &SoundClip::pitch)
        .Field("loop", &SoundClip::loop)
        .Field("disabled", &SoundClip::disabled);
}

void SoundPack::Describe(engine::TypeBuilder& t) {
    t.Field("Clips", &SoundPack::Clips);
}

void SoundContent::Describe(engine::TypeBuilder& t) {
    t.Field("Sounds", &SoundContent::Sounds);
}

}  // namespace game
