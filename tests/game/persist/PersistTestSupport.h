/*
 * Supplies the fixed data and raw file access that the save tests share. The item ids tie the
 * parts together: the catalog holds a record for each, and the typical state owns and wears some
 * of them, so an inventory given the catalog's lookup can resolve that state. SaveOf pairs two
 * states into one save, while ReadBytes and WriteBytes go straight to the file, so a test can
 * inspect or replace what is on disk.
 */
#pragma once

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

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
#include "game/autogen/ConfRecords.h"
#include "game/autogen/DataRecords.h"
#include "game/persist/Inventory.h"

namespace game::test {

inline constexpr uint32_t kCoinId = 166039439U;
inline constexpr uint32_t kKeyId = 49554996U;
inline constexpr uint32_t kSkinA = 1001;  // Slot2
inline constexpr uint32_t kSkinB = 1002;  // Slot2
inline constexpr uint32_t kHat = 1003;    // Slot3
inline constexpr uint32_t kBadge = 1004;  // no slot
inline constexpr const char* kDeviceId = "3d1219c7c4c5404aaa1f6d2a48adfda4";

// A stand-in for the configuration's inventory records: the real record classes, looked up the
// way the configuration does, with its error for an unknown id.
class ItemCatalog {
public:
    ItemCatalog() {
        AddConsumable(kCoinId, EnumConsumable::COIN);
        AddConsumable(kKeyId, EnumConsumable::KEY);
        Add(kSkinA, EnumSlotType::Slot2);
        Add(kSkinB, EnumSlotType::Slot2);
        Add(kHat, EnumSlotType::Slot3);
        Add(kBadge, EnumSlotType::NONE);
    }

    // The returned function keeps a pointer to this catalog, so the catalog must outlive whatever
    // holds the function. The references it hands out stay good just as long, since no record is
    // removed.
    InventoryItemLookup Lookup() const {
        return [this](uint32_t id) -> const ConfInventoryItem& {
            const auto it = _items.find(id);
            if (it == _items.end()) {
                throw std::runtime_error("Invalid config: " + std::to_string(id));
            }
            return *it->second;
        };
    }

private:
    void AddConsumable(uint32_t id, EnumConsumable type) {
        auto item = std::make_unique<ConfConsumable>();
        item->id = id;
        item->itemType = EnumItemType::CONSUMABLE;
        item->slotType = EnumSlotType::NONE;
        item->type = type;
        _items[id] = std::move(item);
    }
    void Add(uint32_t id, EnumSlotType slot) {
        auto item = std::make_unique<ConfInventoryItem>();
        item->id = id;
        item->slotType = slot;
        _items[id] = std::move(item);
    }

    // Held by pointer to the base type so that a ConfConsumable keeps its own fields instead of
    // being sliced.
    std::map<uint32_t, std::unique_ptr<ConfInventoryItem>> _items;
};

using TempDir = ::test_support::TempDir;

// A world on a test directory with a fixed device identifier.
inline std::unique_ptr<engine::World> MakeWorld(const std::filesystem::path& dir,
                                                const std::string& deviceId = kDeviceId) {
    engine::WorldConfig config;
    config.paths = engine::Paths::InDirectory(dir);
    config.deviceId = deviceId;
    return std::make_unique<engine::World>(std::move(config));
}

// Amount comes first and the id second; both are uint32_t, so swapped arguments still compile.
inline DataItem Item(uint32_t amount, uint32_t protoId) {
    DataItem d;
    d.amount = amount;
    d.protoId = protoId;
    return d;
}

// A state such as a player has after a while: balances, skins, progress, rewards, buffs.
inline DataGame TypicalState(uint32_t salt = 0) {
    // Equal salts give equal states, so a test can build its expected value again; different salts
    // give states that compare unequal.
    DataGame g;
    g.extId = "ext-" + std::to_string(salt);
    g.player.id = 4242 + salt;
    g.player.name = "Racer";
    // Tests refer to these entries by index: 0 is coins, 1 keys, 2 the skin, 3 the hat. What is
    // equipped below must be purchased here, or loading drops it.
    g.inventory.purchased = {Item(1350 + salt, kCoinId), Item(3, kKeyId), Item(1, kSkinA),
                             Item(1, kHat)};
    g.inventory.equipped = {Item(1, kSkinA), Item(1, kHat)};
    g.progress.completed = 37 + salt;
    g.progress.position = 12;
    for (uint32_t i = 0; i < 40; ++i) {
        // With salt 0 the ids run 100, 107, 114, 121, then 105, because 28 % 23 is 5; all lie in
        // 100 to 122.
        g.progress.sequence.push_back(100 + (i * 7 + salt) % 23);
    }
    g.progress.levelReward.itemId = kSkinB;
    g.progress.levelReward.progress = 0.75F;
    g.timeRewards.offline.lastEntryTime = "2026-12-23T11:25:13Z";
    g.timeRewards.daily.nextRewardTime = "2026-12-24T00:00:00Z";
    g.timeRewards.daily.lastEntryTime = "2026-12-23T11:25:13Z";
    g.timeRewards.daily.dayIndex = 3;
    DataBuff speed;
    speed.type = EnumBuffType::BUFF2;
    speed.level = 2;
    g.buffs.buffs = {speed};
    return g;
}

inline DataSave SaveOf(const DataGame& local, const DataGame& remote = DataGame()) {
    DataSave s;
    s.local = local;
    s.remote = remote;
    return s;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream-buffer iterators keep whitespace bytes; a file that can't be opened gives an empty
    // vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Files in dir whose names start with prefix.
inline std::vector<std::string> FilesStartingWith(const std::filesystem::path& dir,
                                                  const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start of the name.
        if (name.rfind(prefix, 0) == 0) {
            found.push_back(name);
        }
    }
    return found;
}

}  // namespace game::test
