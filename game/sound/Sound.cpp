/*
 * Finds a clip by name in the manager's current pack and acts on the audio source made for it.
 * Init has to come first: it clears away other listeners, creates the manager and applies the
 * stored sound switch. Muting is a flag in the world's state, mirrored onto the manager's
 * listener, so sources keep playing unheard.
 */
#include "game/sound/Sound.h"

#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"
#include "game/base/Assets.h"
#include "game/base/NullReferenceError.h"
#include "game/sound/SoundSwitches.h"

namespace game {

namespace {

std::invalid_argument NotFound(std::string_view name) {
    return std::invalid_argument("Sound " + std::string(name) + " not found!");
}

}  // namespace

Sound::State& Sound::state() {
    return engine::World::Current().Local<State>();
}

void Sound::Init() {
    // Foreign listeners go first, so on a first run the manager's listener is not created beside
    // an active one.
    DestroyExtraListeners();
    LoadSounds();
    // The switch can only mute here. Running Init again with the switch on leaves an earlier Mute
    // in force.
    if (!SoundSwitches::SoundIsActive(engine::World::Current().preferences())) {
        Mute();
    }
}

void Sound::DestroyExtraListeners() {
    engine::World& world = engine::World::Current();
    // Null on a first run, when every listener found is removed.
    const engine::AudioListener* own = state().listener.get();
    for (engine::AudioListener* listener : world.FindObjectsOfType<engine::AudioListener>()) {
        if (listener == own) {
            continue;
        }
        // Off now, gone at the end of the frame: it stops counting as ears at once.
        listener->SetEnabled(false);
        world.Destroy(*listener);
    }
}

void Sound::LoadSounds() {
    State& s = state();
    if (!s.sounds) {
        s.sounds = Assets::CreateImmortal<SoundsManager>("Main/SoundsManager");
    }
    s.listener = s.sounds->GetComponent<engine::AudioListener>();
    // Brings the listener in line with the flag, so a Mute made before loading takes effect now.
    ApplyMute();
}

void Sound::ApplyMute() {
    // With no listener yet, only the flag changes; LoadSounds applies it later.
    if (engine::AudioListener* listener = state().listener.get()) {
        listener->SetEnabled(!state().isMuted);
    }
}

void Sound::Mute() {
    state().isMuted = true;
    ApplyMute();
}

void Sound::Unmute() {
    state().isMuted = false;
    ApplyMute();
}

bool Sound::IsMuted() {
    return state().isMuted;
}

SoundsManager* Sound::Manager() {
    // Tolerates having no current world, so callers can test for null instead of requiring a world
    // first.
    engine::World* world = engine::World::CurrentOrNull();
    return world != nullptr ? world->Local<State>().sounds.get() : nullptr;
}

engine::AudioListener* Sound::Listener() {
    engine::World* world = engine::World::CurrentOrNull();
    return world != nullptr ? world->Local<State>().listener.get() : nullptr;
}

SoundsManager& Sound::RequireManager() {
    SoundsManager* manager = Manager();
    if (manager == nullptr) {
        throw NullReferenceError("The sound manager is not loaded (Sound.Init)");
    }
    return *manager;
}

SoundClip* Sound::FindClip(std::string_view name) {
    // The result points into the manager's own vector, so it must not be kept across a change to
    // that vector.
    for (SoundClip& clip : RequireManager().Clips()) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

SoundClip& Sound::GetClip(std::string_view name) {
    SoundClip* clip = FindClip(name);
    if (clip == nullptr) {
        throw NotFound(name);
    }
    return *clip;
}

engine::AudioSource& Sound::SourceOf(SoundClip& clip) {
    if (!clip.Source) {
        throw NullReferenceError("Sound " + clip.name + " has no audio source");
    }
    return *clip.Source;
}

void Sound::Play(std::string_view name) {
    SoundClip& clip = GetClip(name);
    // A disabled clip is skipped before its source is looked at, but its name must still exist.
    if (!clip.disabled) {
        SourceOf(clip).Play();
    }
}

void Sound::PlayRandomBySuffix(std::string_view name, int variationsCount) {
    // Checked before the draw, so a missing manager throws without advancing the random generator.
    RequireManager();
    // Below 2 nothing is drawn: "step" with a count of 0 plays "step1".
    const int n =
        variationsCount >= 2 ? engine::World::Current().random().Range(1, variationsCount) : 1;
    Play(std::string(name) + std::to_string(n));
}

void Sound::Stop(std::string_view name) {
    // Only a missing name is forgiven; a missing manager or audio source still throws.
    SoundClip* clip = FindClip(name);
    if (clip == nullptr) {
        engine::EngineLog::Warning("Sound " + std::string(name) + " not found!");
        return;
    }
    SourceOf(*clip).Stop();
}

void Sound::StopAll() {
    for (SoundClip& clip : RequireManager().Clips()) {
        // Clips without a source are passed over instead of throwing. Sounds started from another
        // pack keep playing, because only the current pack is walked.
        if (clip.Source && clip.Source->isPlaying()) {
            clip.Source->Stop();
        }
    }
}

bool Sound::IsPlaying(std::string_view name) {
    return SourceOf(GetClip(name)).isPlaying();
}

void Sound::SetPitch(std::string_view name, float pitch) {
    SourceOf(GetClip(name)).SetPitch(pitch);
}

float Sound::GetVolume(std::string_view name) {
    // A clip configured at 0.8 still reports 0.8 after SetVolume has put its source at 0.3.
    return GetClip(name).volume;
}

void Sound::SetVolume(std::string_view name, float value) {
    SourceOf(GetClip(name)).SetVolume(value);
}

void Sound::SetVolume(SoundClip* clip, float value) {
    if (clip == nullptr) {
        throw std::invalid_argument("Sound not found!");
    }
    // Even with the clip in hand, a loaded manager is required, as in the overload that takes a
    // name.
    RequireManager();
    SourceOf(*clip).SetVolume(value);
}

}  // namespace game
