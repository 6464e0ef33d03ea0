#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {
class GameObject;
class TypeBuilder;
}  // namespace engine

namespace game {

// The level bar of the result screens: the level number, a fill and the league on either side
// with one dot per level of the current run. Its InitProgression does nothing: the bar keeps
// what its template shows.
class LevelProgression : public engine::Component {
public:
    static constexpr float FillOffset = 0.1F;

    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> filler;
    engine::Ref<engine::Image> currentLeague;
    engine::Ref<engine::Image> nextLeague;
    std::vector<engine::Ref<engine::GameObject>> currentLevelDots;

    void InitProgression(bool /*isWin*/) {}

    static void Describe(engine::TypeBuilder& t);

private:
    int _sequenceLength = 0;
};

}  // namespace game
