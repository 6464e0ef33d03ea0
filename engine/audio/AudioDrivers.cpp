#include "engine/audio/AudioDrivers.h"

#include "engine/audio/NullAudioServer.h"
#include "engine/audio/SdlAudioServer.h"
#include "engine/core/UnknownDriver.h"
#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"
#include "engine/resources/Resources.h"

namespace engine {

std::vector<std::string> AudioDrivers::Names() {
    return {std::string(kNull), std::string(kSdl)};
}

std::unique_ptr<AudioServer> AudioDrivers::Create(std::string_view name, const World& world) {
    if (name == kNull) {
        return std::make_unique<NullAudioServer>(world);
    }
    if (name == kSdl) {
        try {
            // Looked up per clip, not now: the resources may join the world after the mixer.
            return std::make_unique<SdlAudioServer>(
                [&world](std::string_view clip) -> std::optional<std::filesystem::path> {
                    const Resources* resources = world.GetServer<Resources>();
                    return resources != nullptr ? resources->FindFile(clip, ".wav") : std::nullopt;
                });
        } catch (const AudioError& e) {
            // A machine without a sound device still plays the game, silently.
            EngineLog::Warning(std::string(e.what()) + "; playing without sound");
            return std::make_unique<NullAudioServer>(world);
        }
    }
    throw UnknownDriver("audio", name, Names());
}

}  // namespace engine
