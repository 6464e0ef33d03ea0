#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/autogen/ConfRecords.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The fill bar of the level reward: the item's hidden picture behind, its open picture filled
// to the progress, and the progress in percent. Its children are "BackgroundImg", "FilledImg"
// and "ProgressText".
class LevelRewardFiller : public engine::Component {
public:
    engine::Event<> OnCompletedFilling;

    void SetItem(const ConfLevelRewardItem& item, float startProgress);
    // Fills from the start progress to progress over _fillingTime (out-quad), counting the
    // label along, then raises OnCompletedFilling.
    void FillTo(float progress);
    // "45%": the whole percent.
    static std::string ProgressLabel(float progress);

    void OnCreate() override;

    static void Describe(engine::TypeBuilder& t);

private:
    // The section hands over its item before this object's own creation has run (the win
    // screen's first showing), so the parts are also looked up on first use.
    void FindParts();
    engine::Routine Fill(float from, float to);
    void ShowProgress(float progress);

    float _fillingTime = 2.0F;
    float _startProgress = 0.0F;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::Image> _fillingImage;
    engine::Ref<engine::Text> _progressText;
};

}  // namespace game
