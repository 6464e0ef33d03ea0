// Bundle bytes from outside: loading and then resolving every entry ends in the loader's own
// error (CheckError) or a MessagePack format error, never in a crash, a hang or an allocation
// the input does not pay for. File-reference entries resolve under a scratch folder.
//
//   build-fuzz/fuzz/fuzz_configs_load fuzz/configs/seeds -max_total_time=60

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/platform/EngineLog.h"
#include "game/configs/Configs.h"
#include "game/meta/MemoryStream.h"
#include "game/meta/MsgPackTypes.h"
#include "game/util/Error.h"

namespace {

std::filesystem::path& FileRoot() {
    static std::filesystem::path root;
    return root;
}

void Run(const uint8_t* data, size_t size, bool strict) {
    game::Configs configs;
    configs.strict_loading_verification = strict;
    configs.SetFileRoot(FileRoot());
    try {
        configs.Load(std::make_unique<metagen::MemoryStream>(std::span<const uint8_t>(data, size)));
    } catch (const game::CheckError&) {
    } catch (const MsgPack::FormatError&) {
    }
    for (int i = 0; i < configs.Count(); ++i) {
        try {
            configs.At(i);
        } catch (const game::CheckError&) {
        } catch (const MsgPack::FormatError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::EngineLog::SetMinimumLevel(engine::LogLevel::Error);
    FileRoot() = std::filesystem::temp_directory_path() /
                 ("varnolt_fuzz_configs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(FileRoot() / "d");
    // A record file for file-reference entries to find: an empty ConfBase container of two
    // fields (id 1, strid "a").
    std::ofstream(FileRoot() / "r", std::ios::binary) << "\x92\x01\xA1"
                                                         "a";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Run(data, size, true);
    Run(data, size, false);
    return 0;
}
