#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/ui/SliderHandle.h"
#include "game/ui/SliderItem.h"

namespace game {

// The state slider: up to three item buttons, one per state, over a line of circles (one per
// state), and a slider whose handle marks the selected item. Tapping an item selects it;
// dragging the handle selects the item under the slider's value; a released handle glides to
// the selected item's index at SLIDER_SPEED units per second.
// Items and circles are copies of its own "ItemTemplate" and "CircleTemplate" children.
class SliderControl : public engine::Component {
public:
    static constexpr float SLIDER_SPEED = 20.0F;

    engine::Event<uint32_t> OnSelectedState;

    void SetControlStates(const std::vector<uint32_t>& states);
    int ItemsCount() const;
    void SetActiveItemForState(uint32_t state);
    SliderItem* GetActiveItem() const;
    int GetActiveItemIndex() const;
    bool HaveActiveItem() const { return GetActiveItem() != nullptr; }
    SliderItem* GetItem(int index) const;
    uint32_t GetStateFromButton(const SliderItem* item) const;
    SliderItem* GetButtonFromState(uint32_t state) const;
    std::pair<float, float> GetSliderValueRangeForItemIndex(int itemIndex) const;
    SliderItem* GetDesiredActiveItemFromSliderValue(float value) const;
    float GetDesiredSliderValue() const;
    void CheckKeyboardInput() {}
    void PlaySelectView(const engine::Vec3& /*poofPosition*/,
                        const engine::Vec3& /*glowPosition*/) {}

    engine::Slider* slider() const { return _slider.get(); }
    SliderHandle* handle() const { return _handle.get(); }
    const std::vector<engine::Ref<engine::GameObject>>& circlesBackground() const {
        return _circlesBackground;
    }
    engine::GameObject* backgroundLine() const { return _backgroundLine.get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Clear();
    engine::GameObject& Copy(const engine::Ref<engine::GameObject>& original,
                             engine::GameObject* parent, const char* what);
    engine::Routine SyncAfterLayout(bool line);
    void SyncLineWidth();
    void SyncSliderWidth();
    void OnItemClick(SliderItem& item);
    void SetOnlyActiveItem(SliderItem* item);
    engine::Slider& NeedSlider() const;
    SliderHandle& NeedHandle() const;

    engine::Ref<engine::GameObject> _circleBackgroundsParent;
    engine::Ref<engine::GameObject> _circleForegroundsParent;
    engine::Ref<engine::GameObject> _circleBackgroundTemplate;
    engine::Ref<engine::GameObject> _circleForegroundTemplate;
    std::vector<engine::Ref<engine::GameObject>> _circlesForeground;
    std::vector<engine::Ref<engine::GameObject>> _circlesBackground;
    engine::Ref<engine::GameObject> _backgroundLine;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::GameObject> _itemTemplate;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<SliderHandle> _handle;
    std::optional<std::vector<std::pair<uint32_t, engine::Ref<SliderItem>>>> _itemsDictionary;
};

}  // namespace game
