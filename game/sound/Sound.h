#pragma once

#include <string>
#include <string_view>

#include "engine/audio/AudioListener.h"
#include "engine/core/Ref.h"
#include "game/sound/SoundClip.h"
#include "game/sound/SoundsManager.h"

namespace game {

// The static way to the current world's sound manager: plays the catalogue's sounds by name.
// Sound is muted as a whole by switching the manager's audio listener off, so muting stops
// nothing. Each world keeps its own manager and mute state.
//
// Every lookup takes the first clip of the current pack with exactly that name; except for
// Stop, a missing name throws std::invalid_argument "Sound <name> not found!". Before Init()
// every operation throws NullReferenceError.
class Sound {
public:
    // DestroyExtraListeners(), LoadSounds(), then Mute() when the stored sound switch is off.
    static void Init();
    // Destroys every active audio listener of the loaded scenes (but the manager's own, should
    // Init run again), so the manager's is the only one.
    static void DestroyExtraListeners();
    // Creates the manager from "Main/SoundsManager" (kept across scene unloading) when there
    // is none, and takes its audio listener.
    static void LoadSounds();

    static void Mute();
    static void Unmute();
    static bool IsMuted();

    static void Play(std::string_view name);
    // Plays name followed by a number drawn from 1 to variationsCount - 1 (1 when
    // variationsCount is below 2) by the world's random generator.
    static void PlayRandomBySuffix(std::string_view name, int variationsCount);
    // A missing name logs the warning "Sound <name> not found!" and throws nothing.
    static void Stop(std::string_view name);
    // Stops every playing source of the current pack.
    static void StopAll();
    static bool IsPlaying(std::string_view name);
    static void SetPitch(std::string_view name, float pitch);
    // The clip's configured volume, not its source's current one.
    static float GetVolume(std::string_view name);
    static void SetVolume(std::string_view name, float value);
    // Throws std::invalid_argument "Sound not found!" for no clip.
    static void SetVolume(SoundClip* clip, float value);

    // None before Init().
    static SoundsManager* Manager();
    static engine::AudioListener* Listener();

private:
    struct State {
        engine::Ref<SoundsManager> sounds;
        engine::Ref<engine::AudioListener> listener;
        bool isMuted = false;
    };
    static State& state();
    static SoundsManager& RequireManager();
    static SoundClip* FindClip(std::string_view name);
    static SoundClip& GetClip(std::string_view name);
    static engine::AudioSource& SourceOf(SoundClip& clip);
    static void ApplyMute();
};

}  // namespace game
