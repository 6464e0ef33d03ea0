/*
 * Loads the shipped configuration once and keeps it, with the list of its string ids, in one
 * static state shared by every caller. LoadConfigs replaces both together, so the getters need to
 * test only the configuration pointer to know whether to load.
 */
#include "game/configs/ConfigsHelper.h"

#include "game/meta/Hash.h"
#include "game/meta/MemoryStream.h"
#include "game/util/Error.h"
#include "game/util/Log.h"

namespace game {

ConfigsHelper::Kept& ConfigsHelper::kept() {
    static Kept state;
    return state;
}

Configs& ConfigsHelper::LoadConfigs(const engine::Resources& resources) {
    std::optional<std::vector<uint8_t>> bytes = resources.LoadBytes(kBundleResource);
    Error::Verify(bytes.has_value(), "File {0} not found.", kBundleResource);
    auto configs = std::make_unique<Configs>();
    configs->SetFileRoot(resources.root() / "ext_config" / "configs");
    configs->Load(std::make_unique<metagen::MemoryStream>(std::move(*bytes)));
    // Decodes every entry, so the file root must already be set. A record that fails here raises
    // before the kept state is touched, and the earlier configuration stays.
    std::vector<std::string> list = configs->GetList();
    Kept& state = kept();
    // Destroys the previous configuration: references from earlier calls end here, as they do in
    // Reset().
    state.configs = std::move(configs);
    state.list = std::move(list);
    return *state.configs;
}

Configs& ConfigsHelper::GetConfigs(const engine::Resources& resources) {
    if (kept().configs == nullptr) {
        return LoadConfigs(resources);
    }
    return *kept().configs;
}

const std::vector<std::string>& ConfigsHelper::GetConfigsList(const engine::Resources& resources) {
    if (kept().configs == nullptr) {
        LoadConfigs(resources);
    }
    return kept().list;
}

void ConfigsHelper::Reset() {
    kept().configs.reset();
    kept().list.clear();
}

bool ConfigsHelper::CheckFileCRC32(const std::string& path, uint32_t crc) {
    return Hash::CheckFileCRC32(path, crc, [](const std::string& text) { Log::Error(text); });
}

}  // namespace game
