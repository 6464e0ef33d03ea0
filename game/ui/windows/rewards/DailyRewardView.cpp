/*
 * Draws one calendar day by switching sprites, text colours and marker objects. SetItemView lays
 * down the plain look, and the other setters then change parts of it, so the order of calls
 * decides the result. Each setter touches only some parts and leaves the rest as the previous call
 * had them. Missing parts are skipped.
 */
#include "game/ui/windows/rewards/DailyRewardView.h"

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

// The sprite names and colours of each state are registered beside the parts, so the looks are
// data and the setters only choose among them.
void DailyRewardView::Describe(engine::TypeBuilder& t) {
    t.Field("_background", &DailyRewardView::_background)
        .Field("_icon", &DailyRewardView::_icon)
        .Field("_message", &DailyRewardView::_message)
        .Field("_time", &DailyRewardView::_time)
        .Field("_defaultBackground", &DailyRewardView::_defaultBackground)
        .Field("_getBackground", &DailyRewardView::_getBackground)
        .Field("_currentBackground", &DailyRewardView::_currentBackground)
        .Field("_lastDayBackground", &DailyRewardView::_lastDayBackground)
        .Field("_newVFX", &DailyRewardView::_newVFX)
        .Field("_receivedMarker", &DailyRewardView::_receivedMarker)
        .Field("_defaultColour", &DailyRewardView::_defaultColour)
        .Field("_currentColour", &DailyRewardView::_currentColour)
        .Field("_getColour", &DailyRewardView::_getColour)
        .Field("_lastDayColour", &DailyRewardView::_lastDayColour);
}

void DailyRewardView::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) {
        o->SetActive(shown);
    }
}

void DailyRewardView::SetBackground(const std::string& sprite) {
    if (engine::Image* background = _background.get()) {
        background->SetSprite(sprite);
    }
}

void DailyRewardView::SetTimeColour(const engine::Color& colour) {
    if (engine::Text* time = _time.get()) {
        time->SetColor(colour);
    }
}

// Reads the marker's own switch, so the answer does not depend on whether its parents are active.
// Without a marker it is false.
bool DailyRewardView::ShowsReceivedMarker() const {
    const engine::GameObject* marker = _receivedMarker.get();
    return marker != nullptr && marker->activeSelf();
}

// Must come first, since it resets the background and colours to the default. It does not touch
// the received marker or the new-day effect.
void DailyRewardView::SetItemView(const std::string& icon, const std::string& timeMessage) {
    if (engine::Image* image = _icon.get()) {
        image->SetSprite(icon);
    }
    if (engine::Text* message = _message.get()) {
        message->SetText("");
        message->SetColor(_defaultColour);
    }
    SetBackground(_defaultBackground);
    if (engine::Text* time = _time.get()) {
        time->SetText(timeMessage);
        time->SetColor(_defaultColour);
    }
}

void DailyRewardView::SetReceivedView() {
    if (engine::Text* message = _message.get()) {
        message->gameObject().SetActive(false);
    }
    SetTimeColour(_getColour);
    SetBackground(_getBackground);
    SetShown(_receivedMarker, true);
}

// Can follow SetReceivedView, as it does for today's slot, so it turns the message back on and
// hides the marker which that call had shown.
void DailyRewardView::SetNewView() {
    if (engine::Image* image = _icon.get()) {
        image->gameObject().SetActive(true);
    }
    if (engine::Text* message = _message.get()) {
        message->gameObject().SetActive(true);
        message->SetColor(_defaultColour);
    }
    SetTimeColour(_currentColour);
    SetBackground(_currentBackground);
    SetShown(_newVFX, true);
    SetShown(_receivedMarker, false);
}

// Restyles a view already filled. RECEIVED gives the same look as SetReceivedView, while LAST_DAY
// and DEFAULT change only the background and the time colour, so a marker or effect already
// showing stays. A value outside the enum changes nothing.
void DailyRewardView::ChangeBackground(BackgroundEnum kind) {
    switch (kind) {
        case BackgroundEnum::LAST_DAY:
            SetBackground(_lastDayBackground);
            SetTimeColour(_lastDayColour);
            return;
        case BackgroundEnum::RECEIVED:
            SetBackground(_getBackground);
            if (engine::Text* message = _message.get()) {
                message->gameObject().SetActive(false);
            }
            SetShown(_receivedMarker, true);
            SetTimeColour(_getColour);
            return;
        case BackgroundEnum::DEFAULT:
            SetBackground(_defaultBackground);
            SetTimeColour(_defaultColour);
            return;
    }
}

}  // namespace game
