#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {
class GameObject;
class TypeBuilder;
}  // namespace engine

namespace game {

// One day of the daily calendar: the gift's icon, the day ("3 day" or "Earned") and a
// background that tells a plain day, the day due now, a day already taken and the last day
// apart.
class DailyRewardView : public engine::Component {
public:
    enum class BackgroundEnum : int32_t { DEFAULT = 0, RECEIVED = 1, LAST_DAY = 2 };

    void SetItemView(const std::string& icon, const std::string& timeMessage);
    void SetReceivedView();
    void SetNewView();
    void ChangeBackground(BackgroundEnum kind);

    engine::Image* background() const { return _background.get(); }
    engine::Text* time() const { return _time.get(); }
    engine::Image* icon() const { return _icon.get(); }
    bool ShowsReceivedMarker() const;

    static void Describe(engine::TypeBuilder& t);

private:
    void SetBackground(const std::string& sprite);
    void SetTimeColour(const engine::Color& colour);
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);

    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _message;
    engine::Ref<engine::Text> _time;
    std::string _defaultBackground;
    std::string _getBackground;
    std::string _currentBackground;
    std::string _lastDayBackground;
    engine::Ref<engine::GameObject> _newVFX;
    engine::Ref<engine::GameObject> _receivedMarker;
    engine::Color _defaultColour{1.0F};
    engine::Color _currentColour{1.0F};
    engine::Color _getColour{1.0F};
    engine::Color _lastDayColour{1.0F};
};

}  // namespace game
