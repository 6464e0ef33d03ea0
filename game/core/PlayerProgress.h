#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ReactiveProperty.h"
#include "game/economy/LevelReward.h"
#include "game/persist/IPersistent.h"

namespace game {

class LevelSettings;

// Where the player is: how many levels were won or skipped, and the position in the current
// sequence of level ids (the tutorial levels, then the default order, then generated sequences
// for ever). It reads the level catalogue it is bound to (SetLevels), which must outlive it.
//
// Placing a loaded player in or past the tutorial: the tutorial counts as over exactly when
// the completed count has reached the catalogue's tutorial length, so TutorialIsOver, which is
// not saved, is worked out again from the count at every load. Inside the tutorial the
// sequence is the tutorial ids followed by the default order and the position is the
// completed count; past it the sequence is the default order alone, at position
// (completed - tutorial length) modulo its length, as the advancing of the last tutorial level
// leaves it. So a reload never replays a finished tutorial level nor skips an unfinished one.
class PlayerProgress final : public IPersistent {
public:
    PlayerProgress() = default;
    explicit PlayerProgress(const LevelSettings& levels) { SetLevels(levels); }
    PlayerProgress(const PlayerProgress&) = delete;
    PlayerProgress& operator=(const PlayerProgress&) = delete;

    // Also resets TutorialIsOver to "the catalogue has no tutorial", as a fresh progress has.
    void SetLevels(const LevelSettings& levels);

    engine::ReactiveProperty<bool> TutorialIsOver{true};

    game::LevelReward& LevelReward() { return _levelReward; }
    const game::LevelReward& LevelReward() const { return _levelReward; }

    // Levels won or skipped; the main screen shows one more.
    int Level() const { return static_cast<int>(_completed); }
    // The level to build next; std::out_of_range when the position is outside the sequence.
    uint32_t LevelId() const;
    uint32_t PositionInSequence() const { return _positionInSequence; }
    const std::vector<uint32_t>& Sequence() const { return _sequence; }

    // Once per won and once per skipped level. Raises std::out_of_range (from the catalogue)
    // when a new sequence is due and no pattern can give one.
    void IncreaseLevel();
    bool SequenceMustBeDefault() const;

    // NullReferenceError before SetLevels.
    void Load(DataGame& data) override;
    void Save(DataGame& data) override;

private:
    const LevelSettings& Levels() const;
    void StartGeneratedSequence();
    void PlaceInDefaultOrder();
    bool AllInCatalogue(const std::vector<uint32_t>& ids) const;

    const LevelSettings* _levels = nullptr;
    game::LevelReward _levelReward;
    uint32_t _completed = 0;
    uint32_t _positionInSequence = 0;
    std::vector<uint32_t> _sequence;
};

}  // namespace game
