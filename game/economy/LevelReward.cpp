/*
 * Copies the level reward's item id and progress between memory and the save record, replacing a
 * non-finite progress on loading.
 */
#include "game/economy/LevelReward.h"

#include <cmath>
#include <string>

namespace game {

void LevelReward::ChangeItemWithProgress(uint32_t itemId, float progress) {
    _itemId = itemId;
    _progress = progress;
}

void LevelReward::Load(DataGame& data) {
    const DataLevelReward& saved = data.progress.levelReward;
    _itemId = saved.itemId;
    _progress = saved.progress;
    if (!std::isfinite(_progress)) {
        RefuseValue("progress.levelReward.progress = " + std::to_string(_progress) +
                    " (not a finite number); reset to 0");
        _progress = 0;
    }
}

void LevelReward::Save(DataGame& data) {
    // Without an item this writes 0, which Load then stores as a present id.
    data.progress.levelReward.itemId = ItemId();
    data.progress.levelReward.progress = _progress;
}

}  // namespace game
