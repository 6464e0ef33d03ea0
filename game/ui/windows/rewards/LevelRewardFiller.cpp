/*
 * Animates the progress picture of a level reward, a filled image over a hidden one with a
 * percentage label. SetItem sets the sprites and the starting value, FillTo runs from there to a
 * new value, and OnCompletedFilling is raised at the end.
 */
#include "game/ui/windows/rewards/LevelRewardFiller.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"
#include "game/ui/Tween.h"

namespace game {
namespace {

// Returns the first component of type T whose object has exactly this name, or null.
template <class T>
engine::Ref<T> FindIn(engine::Transform& root, std::string_view name) {
    std::vector<T*> found;
    root.gameObject().GetComponentsInChildren(found, true);
    for (T* c : found) {
        if (c->gameObject().name() == name) {
            return c;
        }
    }
    return nullptr;
}

// Fast at first and slow at the end: 0.5 gives 0.75.
float OutQuad(float t) {
    return 1.0F - (1.0F - t) * (1.0F - t);
}

}  // namespace

void LevelRewardFiller::Describe(engine::TypeBuilder& t) {
    t.Field("_fillingTime", &LevelRewardFiller::_fillingTime);
}

void LevelRewardFiller::OnCreate() {
    FindParts();
}

// Fills only the empty references, so it can be called repeatedly; SetItem does so in case
// OnCreate has not run yet.
void LevelRewardFiller::FindParts() {
    if (!_backgroundImage) {
        _backgroundImage = FindIn<engine::Image>(transform(), "BackgroundImg");
    }
    if (!_fillingImage) {
        _fillingImage = FindIn<engine::Image>(transform(), "FilledImg");
    }
    if (!_progressText) {
        _progressText = FindIn<engine::Text>(transform(), "ProgressText");
    }
}

std::string LevelRewardFiller::ProgressLabel(float progress) {
    return std::to_string(static_cast<long long>(std::lround(progress))) + "%";
}

void LevelRewardFiller::SetItem(const ConfLevelRewardItem& item, float startProgress) {
    FindParts();
    _startProgress = startProgress;
    if (engine::Image* background = _backgroundImage.get()) {
        background->SetSprite(item.hidedPreviewIcon);
    }
    if (engine::Image* filled = _fillingImage.get()) {
        filled->SetSprite(item.openPreviewIcon);
    }
    ShowProgress(startProgress);
}

// Progress is in percent while the fill amount runs from 0 to 1, so 50 fills half.
void LevelRewardFiller::ShowProgress(float progress) {
    if (engine::Image* filled = _fillingImage.get()) {
        filled->SetFillAmount(progress / 100.0F);
    }
    if (engine::Text* label = _progressText.get()) {
        label->SetText(ProgressLabel(progress));
    }
}

void LevelRewardFiller::FillTo(float progress) {
    StartRoutine(Fill(_startProgress, progress));
}

// From 20 to 60, half the time gives 20 + 40 * 0.75 = 50.
engine::Routine LevelRewardFiller::Fill(float from, float to) {
    co_await Tween::DoTween(
        _fillingTime, [this, from, to](float t) { ShowProgress(from + (to - from) * OutQuad(t)); });
    // Stored before the event, so a listener that calls FillTo continues from the new value.
    _startProgress = to;
    OnCompletedFilling.Raise();
}

}  // namespace game
