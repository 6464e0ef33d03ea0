/*
 * Counts this component in at the world's mixer while it is enabled, and out again at the same
 * mixer when disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioServer.h"
#include "engine/core/World.h"

namespace engine {

void AudioListener::OnEnable() {
    _server = world().GetServer<AudioServer>();
    if (_server != nullptr) {
        _server->AddListener();
    }
}

void AudioListener::OnDisable() {
    if (_server != nullptr) {
        _server->RemoveListener();
        _server = nullptr;
    }
}

}  // namespace engine
