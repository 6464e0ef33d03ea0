/*
 * Tracks the player's place in a sequence of level ids and draws a new sequence when the current
 * one runs out. SetLevels has to come before Load, which needs the catalogue. Load either works
 * the sequence out from the completed count or takes the saved one, IncreaseLevel moves the count
 * and the position on, and Save writes both back with the sequence and the level reward.
 */
#include "game/core/PlayerProgress.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/base/NullReferenceError.h"
#include "game/core/LevelSettings.h"
#include "game/core/SequenceBuilder.h"
#include "game/persist/Save.h"

namespace game {

PlayerProgress& Save::Progress() {
    // Made on first use like the other saved structures; the game binds it to the level
    // catalogue before the game data loads it.
    static PlayerProgress progress;
    return progress;
}

void PlayerProgress::SetLevels(const LevelSettings& levels) {
    _levels = &levels;
    TutorialIsOver = !levels.HasTutorial();
}

const LevelSettings& PlayerProgress::Levels() const {
    if (_levels == nullptr) {
        throw NullReferenceError("The player progress has no level catalogue");
    }
    return *_levels;
}

uint32_t PlayerProgress::LevelId() const {
    if (_positionInSequence >= _sequence.size()) {
        throw std::out_of_range(
            "Index was out of range. Must be non-negative and less than the "
            "size of the collection. (Parameter 'index')");
    }
    return _sequence[_positionInSequence];
}

// With 3 tutorial levels and 10 default ones, counts 0 to 12 give true, and 13 is the first count
// for which a saved sequence is used.
bool PlayerProgress::SequenceMustBeDefault() const {
    const LevelSettings& levels = Levels();
    return _completed <
           levels.DefaultSequence().size() + static_cast<uint32_t>(levels.TutorialLenght());
}

void PlayerProgress::StartGeneratedSequence() {
    const LevelSettings& levels = Levels();
    // If the draw or the build throws, the assignment does not happen, so the old sequence and
    // position stay in place.
    _sequence = SequenceBuilder::BuildByPattern(levels, levels.GetRandomPattern());
    _positionInSequence = 0;
}

void PlayerProgress::IncreaseLevel() {
    const uint32_t c = _completed;
    _completed = c + 1;
    if (TutorialIsOver) {
        const uint32_t next = _positionInSequence + 1;
        // True once the last level of the sequence is done, and also for an empty sequence, which
        // therefore gets generated here.
        if (next >= _sequence.size()) {
            StartGeneratedSequence();
        } else {
            _positionInSequence = next;
        }
        return;
    }
    const LevelSettings& levels = Levels();
    // c is the count before this level. With 3 tutorial levels, finishing the third has c = 2, so
    // 3 >= 3 holds. The tutorial ids are then taken out, which is why the position restarts at 0:
    // that is now the first default level.
    if (c + 1 >= static_cast<uint32_t>(levels.TutorialLenght())) {
        for (const LevelData& level : levels.GetAll()) {
            if (level.Type != EnumLevelType::TUTORIAL) {
                continue;
            }
            if (auto it = std::find(_sequence.begin(), _sequence.end(), level.ID);
                it != _sequence.end()) {
                _sequence.erase(it);
            }
        }
        _positionInSequence = 0;
        TutorialIsOver = true;
        return;
    }
    _positionInSequence += 1;
}

void PlayerProgress::PlaceInDefaultOrder() {
    const LevelSettings& levels = Levels();
    // Signed 64-bit values keep the comparison and the subtraction below free of unsigned
    // wrap-around.
    const auto tutorialLength = static_cast<int64_t>(levels.TutorialLenght());
    const int64_t completed = _completed;
    TutorialIsOver = completed >= tutorialLength;
    if (!TutorialIsOver) {
        _sequence = SequenceBuilder::BuildDefaultWithTutorial(levels);
        _positionInSequence = _completed;
        return;
    }
    _sequence = SequenceBuilder::BuildDefault(levels);
    const auto length = static_cast<int64_t>(_sequence.size());
    const int64_t intoDefault = completed - tutorialLength;
    // With 3 tutorial levels, 10 default ones and 7 completed, the position is (7 - 3) % 10 = 4.
    // An empty default order skips the modulo, which would divide by zero.
    _positionInSequence = static_cast<uint32_t>(length == 0 ? intoDefault : intoDefault % length);
}

bool PlayerProgress::AllInCatalogue(const std::vector<uint32_t>& ids) const {
    const std::vector<LevelData>& all = Levels().GetAll();
    return std::all_of(ids.begin(), ids.end(), [&](uint32_t id) {
        return std::any_of(all.begin(), all.end(), [id](const LevelData& l) { return l.ID == id; });
    });
}

void PlayerProgress::Load(DataGame& data) {
    const DataProgress& saved = data.progress;
    _completed = saved.completed;
    _sequence = saved.sequence;
    // Reads _completed, so the count has to be set first. In this branch the saved sequence and
    // position are both replaced.
    if (SequenceMustBeDefault()) {
        PlaceInDefaultOrder();
    } else {
        TutorialIsOver = true;
        // An empty saved sequence passes this check, as no id in it is unknown, then fails the
        // position test below and is generated anew.
        if (!AllInCatalogue(_sequence)) {
            // A level the catalogue no longer has could never be built.
            RefuseValue(
                "progress.sequence names a level the catalogue does not have; a new "
                "sequence is generated");
            StartGeneratedSequence();
        } else if (saved.position < _sequence.size()) {
            _positionInSequence = saved.position;
        } else {
            StartGeneratedSequence();
        }
    }
    _levelReward = game::LevelReward(data);
    if (const int refused = _levelReward.TakeRefusedValues(); refused > 0) {
        RefuseValue("progress.levelReward: " + std::to_string(refused) +
                    " value(s) refused, see above");
    }
}

void PlayerProgress::Save(DataGame& data) {
    data.progress.completed = _completed;
    data.progress.sequence = _sequence;
    data.progress.position = _positionInSequence;
    _levelReward.Save(data);
}

}  // namespace game
