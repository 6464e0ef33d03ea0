// Loading a save file of arbitrary contents, the way the game starts: the game data reads the
// file and hands it to the inventory. The first byte picks what the rest is: 0, the file itself
// (so the cipher and the length checks see it); 1, the plain text, enciphered with the device's
// password before it is written (so the record reader and the inventory see the fuzzer's bytes).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"
#include "game/autogen/ConfRecords.h"
#include "game/meta/MemoryStream.h"
#include "game/persist/AES.h"
#include "game/persist/GameData.h"
#include "game/persist/Inventory.h"
#include "game/persist/KeptSaves.h"
#include "game/persist/SavedStateCheck.h"
#include "game/util/Extensions.h"

namespace {

constexpr const char* kDeviceId = "3d1219c7c4c5404aaa1f6d2a48adfda4";

struct Fixture {
    Fixture() {
        engine::EngineLog::SetSink([](engine::LogLevel, std::string_view) {});
        dir = std::filesystem::temp_directory_path() /
              ("varnolt-fuzz-persist-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::WorldConfig config;
        config.paths = engine::Paths::InDirectory(dir);
        config.deviceId = kDeviceId;
        world = std::make_unique<engine::World>(std::move(config));
        for (uint32_t id : {166039439U, 49554996U, 1001U, 1002U}) {
            auto item = std::make_unique<game::ConfInventoryItem>();
            item->id = id;
            item->slotType = id > 1001U ? game::EnumSlotType::Slot2 : game::EnumSlotType::NONE;
            items[id] = std::move(item);
        }
        inventory.SetItemLookup([this](uint32_t id) -> const game::ConfInventoryItem& {
            const auto it = items.find(id);
            if (it == items.end()) {
                throw std::runtime_error("Invalid config: " + std::to_string(id));
            }
            return *it->second;
        });
    }

    // Every refused input is kept beside the save; flushing each copy would only slow the run.
    struct UnsyncedOps : game::SaveFileOps {
        int Fsync(int /*fd*/) override { return 0; }
    } files;
    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
    std::map<uint32_t, std::unique_ptr<game::ConfInventoryItem>> items;
    game::Inventory inventory;
};

void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    if (size == 0) {
        return 0;
    }
    const std::filesystem::path file = f.dir / "game.dat";
    const bool plain = (data[0] & 1) != 0;
    if (plain) {
        metagen::MemoryStream src(std::span<const uint8_t>(data + 1, size - 1));
        metagen::MemoryStream cipher;
        game::AES::Encrypt(src, cipher, game::Extensions::Reverse(kDeviceId));
        const auto bytes = cipher.GetBuffer();
        WriteFile(file, bytes.data(), bytes.size());
    } else {
        WriteFile(file, data + 1, size - 1);
    }

    const std::vector<uint8_t> written = ReadFile(file);
    game::GameData gameData(file.string(), "0.01.2", *f.world);
    gameData.SetFileOps(f.files);
    gameData.RegisterPersistentStructure(f.inventory);
    const game::LoadOrCreateResult r = gameData.TryLoadOrCreateNew();
    // A state not taken as it was is kept beside, byte for byte, and only the newest few copies.
    if (!r.KeptCopy.empty() && ReadFile(r.KeptCopy) != written) {
        __builtin_trap();
    }
    if (game::KeptSaves::List(file.string()).size() > game::KeptSaves::kMaxKept) {
        __builtin_trap();
    }
    // What the holders were handed is inside every domain.
    game::DataSave handed = gameData.LastSave();
    if (game::SavedStateCheck::Check(handed.local) + game::SavedStateCheck::Check(handed.remote) !=
        0) {
        __builtin_trap();
    }
    // A new state must come with its reason, a loaded one with its size.
    if (r.Status == game::LoadOrCreateStatus::NEW && r.PersistError.IsOk()) {
        __builtin_trap();
    }
    if (r.Status == game::LoadOrCreateStatus::LOAD && r.PersistError.Bytes <= 0) {
        __builtin_trap();
    }
    return 0;
}
