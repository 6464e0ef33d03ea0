/*
 * Implements the widgets the pointer operates. Pointer callbacks record a press, raise a click,
 * toggle an option list or turn a position into a value. Slider and Dropdown route value changes
 * through their own Set, which limits the value, stores it, refreshes what is shown and only then
 * raises onValueChanged. For a slider the path is UpdateDrag, SetNormalizedValue, Set,
 * UpdateVisuals. The Describe methods list the member fields by name for the type registry.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// ---- Selectable ---------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

// Records the press without checking IsInteractable; isPressed applies that check whenever it is
// read.
void Selectable::OnPointerDown(PointerEventData&) {
    _pressed = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
}

void Selectable::Describe(TypeBuilder& t) {
    t.Field("_interactable", &Selectable::_interactable)
        .Field("_targetGraphic", &Selectable::_targetGraphic);
}

// ---- Button -------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (IsInteractable()) {
        onClick.Raise();
    }
}

// ---- Slider -------------------------------------------------------------------------------

void Slider::Describe(TypeBuilder& t) {
    // Adds the base's fields to this type's description; without the call _interactable and
    // _targetGraphic would be absent from it.
    Selectable::Describe(t);
    t.Field("_minValue", &Slider::_minValue)
        .Field("_maxValue", &Slider::_maxValue)
        .Field("_wholeNumbers", &Slider::_wholeNumbers)
        .Field("_value", &Slider::_value)
        .Field("_direction", &Slider::_direction)
        .Field("_fillRect", &Slider::_fillRect)
        .Field("_handleRect", &Slider::_handleRect);
}

// With whole numbers and a range of 0 to 10, 10.6 rounds to 11 and is clamped to 10.
void Slider::Set(float v, bool notify) {
    // Rounded before clamping, so a whole-number slider never leaves its range.
    const float rounded = _wholeNumbers ? std::round(v) : v;
    // std::clamp requires its low bound not to exceed its high one, so the limits are ordered
    // first; a slider with minimum 10 and maximum 0 works.
    const float next =
        std::clamp(rounded, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    const bool changed = next != _value;
    _value = next;
    // Refreshed even when the value is unchanged, since a new limit moves the handle: value 5 sits
    // at 0.5 in 0 to 10, but at 0.25 in 0 to 20.
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Raise(_value);
    }
}

void Slider::SetMinValue(float v) {
    _minValue = v;
    Set(_value, true);
}

void Slider::SetMaxValue(float v) {
    _maxValue = v;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool v) {
    _wholeNumbers = v;
    Set(_value, true);
}

float Slider::normalizedValue() const {
    // Zero span would divide by zero, hence the fixed 0. A reversed range works as both
    // differences change sign: value 5 from 10 to 0 gives -5 / -10 = 0.5.
    const float span = _maxValue - _minValue;
    return span == 0.0F ? 0.0F : (_value - _minValue) / span;
}

void Slider::SetNormalizedValue(float v) {
    SetValue(_minValue + (_maxValue - _minValue) * v);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) {
        return;
    }
    Selectable::OnPointerDown(e);
    // The value jumps to the pointer on the press itself, without waiting for the drag threshold.
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) {
        UpdateDrag(e);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    const GameObject* area = &gameObject();
    if (RectTransform* handle = _handleRect.get(); handle && handle->gameObject().parent()) {
        area = handle->gameObject().parent();
    }
    const UiPlacement placed = PlacementOf(*area);
    if (placed.canvas == nullptr) {
        return;
    }
    // Rectangle and pointer are both in canvas units, so they can be subtracted directly.
    const Rect r = placed.CanvasRect();
    const Vec2 p = placed.canvas->ScreenToCanvasPoint(e.position);
    const bool vertical =
        _direction == Direction::BottomToTop || _direction == Direction::TopToBottom;
    const float length = vertical ? r.height : r.width;
    if (length <= 0.0F) {
        return;
    }
    // With r.x 100, width 200 and the pointer at 150, t is 0.25, or 0.75 for RightToLeft.
    // Positions beyond either end stick to that end.
    float t = std::clamp(((vertical ? p.y - r.y : p.x - r.x) / length), 0.0F, 1.0F);
    if (_direction == Direction::RightToLeft || _direction == Direction::TopToBottom) {
        t = 1.0F - t;
    }
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (_direction == Direction::RightToLeft || _direction == Direction::TopToBottom) {
        t = 1.0F - t;
    }
    const int axis =
        (_direction == Direction::BottomToTop || _direction == Direction::TopToBottom) ? 1 : 0;
    // Both anchors get the same value along the slide axis, which pins the handle to one point of
    // its parent; the other axis keeps its anchors.
    if (RectTransform* handle = _handleRect.get()) {
        Vec2 lo = handle->anchorMin();
        Vec2 hi = handle->anchorMax();
        lo[axis] = t;
        hi[axis] = t;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
    if (RectTransform* fill = _fillRect.get()) {
        Vec2 lo = fill->anchorMin();
        Vec2 hi = fill->anchorMax();
        lo[axis] = 0.0F;
        hi[axis] = t;
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
}

// ---- Dropdown -----------------------------------------------------------------------------

void Dropdown::Describe(TypeBuilder& t) {
    Selectable::Describe(t);
    t.Field("_options", &Dropdown::_options)
        .Field("_value", &Dropdown::_value)
        .Field("_captionText", &Dropdown::_captionText);
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    const int last = static_cast<int>(_options.size()) - 1;
    // An empty list would give clamp a high bound of -1, below its low bound, so the value stays
    // 0. With three options, 7 becomes 2.
    const int next = last < 0 ? 0 : std::clamp(v, 0, last);
    const bool changed = next != _value;
    _value = next;
    RefreshShownValue();
    if (changed && notify) {
        onValueChanged.Raise(_value);
    }
}

void Dropdown::Show() {
    if (IsInteractable()) {
        _expanded = true;
    }
}

void Dropdown::Choose(int index) {
    if (!_expanded) {
        return;
    }
    // Closed before the value is set, so onValueChanged handlers already see isExpanded false.
    Hide();
    SetValue(index);
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = _captionText.get()) {
        // Guards the index; an empty list with value 0 shows a blank caption.
        const bool has = _value >= 0 && _value < static_cast<int>(_options.size());
        caption->SetText(has ? _options[static_cast<size_t>(_value)] : std::string());
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (_expanded) {
        Hide();
    } else {
        Show();
    }
}

}  // namespace engine
