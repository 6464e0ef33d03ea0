#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioServer;

// The ears of the scene. The world's mixer is heard only while at least one listener is
// enabled on an active object; disabling the last one silences every voice without stopping
// any of them.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioServer* _server = nullptr;  // the mixer this listener announced itself to
};

}  // namespace engine
