#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/sound/SoundClip.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// Holds the sound catalogue and one audio source per clip of every pack, made when the manager
// is created; the template "Main/SoundsManager" carries it with the game's audio listener.
// _currentSoundPack only decides which clips the lookups see.
class SoundsManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;

    // The clips of the current pack. Throws std::out_of_range when the current pack index
    // names no pack.
    std::vector<SoundClip>& Clips();
    // Makes another pack current, unchecked: a bad index fails at the next lookup.
    void SetSoundPack(int index) { _currentSoundPack = index; }
    int currentSoundPack() const { return _currentSoundPack; }
    const SoundContent& content() const { return _content; }

private:
    void MakeSource(SoundClip& clip, size_t pack);

    SoundContent _content;
    int _currentSoundPack = 0;
};

}  // namespace game
