#pragma once

#include <cstdint>
#include <optional>

#include "game/autogen/DataRecords.h"
#include "game/persist/IPersistent.h"

namespace game {

// The saved state of the level reward: which reward item is being unlocked and how far
// (percent). Saved as DataGame.progress.levelReward. It belongs to the player progress, which
// loads and saves it with the rest of the progress.
class LevelReward final : public IPersistent {
public:
    // Nothing loaded: no item, progress 0.
    LevelReward() = default;
    explicit LevelReward(DataGame& data) { Load(data); }

    // Loaded, an item id is always there, 0 included: 0 names no reward item, since no
    // configured item has it.
    bool HaveItem() const { return _itemId.has_value(); }
    uint32_t ItemId() const { return _itemId.value_or(0); }
    // As saved: the progression clamps it to 0 .. 100 when it reads it.
    float Progress() const { return _progress; }

    void ResetProgress() { _progress = 0; }
    void ResetItemWithProgress() { ChangeItemWithProgress(0, 0); }
    void ChangeItemWithProgress(uint32_t itemId, float progress);
    void SetItem(uint32_t itemId) { _itemId = itemId; }
    void SetProgress(float progress) { _progress = progress; }

    // A saved progress that is not a finite number is refused and reads as 0.
    void Load(DataGame& data) override;
    void Save(DataGame& data) override;

private:
    std::optional<uint32_t> _itemId;
    float _progress = 0;
};

}  // namespace game
