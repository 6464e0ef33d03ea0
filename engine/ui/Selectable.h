#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class TypeBuilder;

// Base of the widgets the pointer operates. A selectable that is not interactable (itself, or
// through a canvas group above it) still catches the pointer, so nothing behind it reacts, but
// does nothing with it. The target graphic is the one a renderer tints while pressed or
// disabled.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    // Interactable, enabled, active, and allowed by every canvas group above.
    bool IsInteractable() const;
    Graphic* targetGraphic() const { return _targetGraphic.get(); }
    void SetTargetGraphic(Graphic* g) { _targetGraphic = g; }
    bool isPressed() const { return _pressed && IsInteractable(); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override { _pressed = false; }

    static void Describe(TypeBuilder& t);

protected:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    bool _pressed = false;
};

// Raises onClick for a click (down and up on it) while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // A click from code, under the same rule as the pointer's.
    void Press();

    static void Describe(TypeBuilder& t) { Selectable::Describe(t); }
};

// A value between minValue and maxValue set by pressing or dragging along the slider. The
// value follows the pointer across the handle's slide area (the handle's parent) or, without
// a handle, across the slider's own rectangle. The handle's and the fill's anchors follow
// the value.
class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    float value() const { return _value; }
    // Clamped to the range, rounded for whole numbers; onValueChanged when it changed.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    RectTransform* handleRect() const { return _handleRect.get(); }
    RectTransform* fillRect() const { return _fillRect.get(); }

    void OnCreate() override { UpdateVisuals(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    static void Describe(TypeBuilder& t);

protected:
    void Set(float v, bool notify);
    // Moves the value to where the pointer is along the slide area.
    void UpdateDrag(const PointerEventData& e);
    void UpdateVisuals();

    float _minValue = 0.0F;
    float _maxValue = 1.0F;
    bool _wholeNumbers = false;
    float _value = 0.0F;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
};

// A choice among text options. A click opens and closes the list (the renderer draws it);
// choosing an option sets the value, shows its text in the caption and closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    Event<int> onValueChanged;

    const std::vector<std::string>& options() const { return _options; }
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();
    int value() const { return _value; }
    // Clamped to the options; onValueChanged when it changed.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    bool isExpanded() const { return _expanded; }
    void Show();
    void Hide() { _expanded = false; }
    // The player picks option index from the open list.
    void Choose(int index);
    void RefreshShownValue();
    void SetCaptionText(Text* caption) {
        _captionText = caption;
        RefreshShownValue();
    }

    void OnCreate() override { RefreshShownValue(); }
    void OnPointerClick(PointerEventData& e) override;

    static void Describe(TypeBuilder& t);

private:
    void Set(int v, bool notify);

    std::vector<std::string> _options;
    int _value = 0;
    Ref<Text> _captionText;
    bool _expanded = false;
};

}  // namespace engine
