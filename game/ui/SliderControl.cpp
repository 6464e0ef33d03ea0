/*
 * Builds a row of items and circles from a list of states and keeps the slider and the selected
 * item in step. SetControlStates replaces the old row, then two routines size the line and slider
 * a frame later, when the circles have positions. Slider value i stands for item i, which links
 * dragging, tapping and gliding. Selection is not stored here but read back from the items.
 * OnCreate must have found the children before states are set.
 */
#include "game/ui/SliderControl.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiServer.h"
#include "game/base/Assets.h"
#include "game/base/NullReferenceError.h"
#include "game/ui/UI.h"

namespace game {

namespace {

// Limits the item buttons only; SetControlStates makes circles for every state passed in.
constexpr int kMaxItems = 3;
// Added to the distance between the outer circles for the slider's width, but not for the line's.
constexpr float kSliderExtraWidth = 217.0F;

engine::GameObject* Child(const engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t != nullptr ? &t->gameObject() : nullptr;
}

// An empty reference or an object without a RectTransform counts as x = 0.
float AnchoredX(const engine::Ref<engine::GameObject>& o) {
    const auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    return rt != nullptr ? rt->anchoredPosition().x : 0.0F;
}

void SetWidth(engine::GameObject& o, float width) {
    if (auto* rt = o.GetComponent<engine::RectTransform>()) {
        rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
    }
}

}  // namespace

// A child that is not found leaves its reference empty here; the error comes later, from
// NeedSlider, NeedHandle, Copy or SyncLineWidth, when the part is needed. The circle parents are
// looked up first because the templates are searched for beneath them.
void SliderControl::OnCreate() {
    _canvas = UI::Canvas();
    const engine::Transform& root = transform();
    _circleBackgroundsParent = Child(root, "ItemsPanel/Background/CircleBackgrounds");
    _circleForegroundsParent = Child(root, "ItemsPanel/Background/CircleForegrounds");
    if (_circleBackgroundsParent) {
        _circleBackgroundTemplate = Child(_circleBackgroundsParent->transform(), "CircleTemplate");
    }
    if (_circleForegroundsParent) {
        _circleForegroundTemplate = Child(_circleForegroundsParent->transform(), "CircleTemplate");
    }
    _backgroundLine = Child(root, "ItemsPanel/Background/Line");
    _itemTemplate = Child(root, "ItemsPanel/Items/ItemTemplate");
    if (engine::GameObject* slider = Child(root, "Slider")) {
        _slider = slider->GetComponent<engine::Slider>();
    }
    if (engine::GameObject* handle = Child(root, "Slider/Handle Slide Area/Handle")) {
        _handle = handle->GetComponent<SliderHandle>();
    }
    // The circle templates are hidden so that only their copies show. The item template stays on
    // until SetControlStates has copied it.
    for (engine::GameObject* tpl :
         {_circleBackgroundTemplate.get(), _circleForegroundTemplate.get()}) {
        if (tpl != nullptr) {
            tpl->SetActive(false);
        }
    }
}

void SliderControl::OnStart() {
    NeedHandle().SetShowState(false);
}

engine::Slider& SliderControl::NeedSlider() const {
    if (!_slider) {
        throw NullReferenceError("SliderControl '" + name() + "' has no Slider");
    }
    return *_slider;
}

SliderHandle& SliderControl::NeedHandle() const {
    if (!_handle) {
        throw NullReferenceError("SliderControl '" + name() + "' has no slider handle");
    }
    return *_handle;
}

// The text in what only names the lacking part in the error message.
engine::GameObject& SliderControl::Copy(const engine::Ref<engine::GameObject>& original,
                                        engine::GameObject* parent, const char* what) {
    if (!original || parent == nullptr) {
        throw NullReferenceError(std::string("SliderControl '") + name() + "' has no " + what);
    }
    return *Assets::Create(original.get(), &parent->transform());
}

// An empty optional means no states were ever set, so there is nothing to remove. References are
// tested before use because an item or circle may already be gone.
void SliderControl::Clear() {
    if (!_itemsDictionary) {
        return;
    }
    for (auto& [state, item] : *_itemsDictionary) {
        if (item) {
            world().Destroy(item->gameObject());
        }
    }
    _itemsDictionary->clear();
    for (auto* circles : {&_circlesBackground, &_circlesForeground}) {
        for (auto it = circles->rbegin(); it != circles->rend(); ++it) {
            if (*it) {
                world().Destroy(**it);
            }
        }
        circles->clear();
    }
}

// Item order follows the order of states, and an item's position becomes its slider value. Passing
// an empty list leaves no items or circles, and the slider then shrinks to zero width.
void SliderControl::SetControlStates(const std::vector<uint32_t>& states) {
    Clear();
    _itemsDictionary.emplace();
    engine::GameObject* itemParent = _itemTemplate ? _itemTemplate->parent() : nullptr;
    for (size_t i = 0; i < states.size() && i < kMaxItems; ++i) {
        // Checked before the copy is made: a copy for a repeated state would be left in the
        // items row as a stray button that no state owns.
        const bool duplicate =
            std::any_of(_itemsDictionary->begin(), _itemsDictionary->end(),
                        [&](const auto& entry) { return entry.first == states[i]; });
        if (duplicate) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        std::to_string(states[i]));
        }
        engine::GameObject& copy = Copy(_itemTemplate, itemParent, "item template");
        auto& item = copy.AddComponent<SliderItem>();
        // The template is hidden at the end of the first call, so copies made by later calls have
        // to be switched on.
        copy.SetActive(true);
        _itemsDictionary->emplace_back(states[i], &item);
    }
    for (size_t i = 0; i < states.size(); ++i) {
        engine::GameObject& background =
            Copy(_circleBackgroundTemplate, _circleBackgroundsParent.get(), "background circle");
        background.SetActive(true);
        _circlesBackground.emplace_back(&background);
        engine::GameObject& foreground =
            Copy(_circleForegroundTemplate, _circleForegroundsParent.get(), "foreground circle");
        foreground.SetActive(true);
        _circlesForeground.emplace_back(&foreground);
    }
    StartRoutine(SyncAfterLayout(true));
    StartRoutine(SyncAfterLayout(false));
    for (auto& [state, item] : *_itemsDictionary) {
        item->OnClick.Subscribe(*this, [this](SliderItem& clicked) { OnItemClick(clicked); });
    }
    if (_itemTemplate) {
        _itemTemplate->SetActive(false);
    }
}

// One frame later, once the layout has placed the new circles. The layout is brought up to
// date first: states set outside the frame loop would otherwise be measured before the
// frame's layout pass.
engine::Routine SliderControl::SyncAfterLayout(bool line) {
    co_await engine::NextFrame{};
    if (auto* ui = world().GetServer<engine::UiServer>()) {
        ui->ArrangeLayouts();
    }
    if (line) {
        SyncLineWidth();
    } else {
        SyncSliderWidth();
    }
}

// Measures from the first circle to the last: circles at x 0, 100 and 200 give a width of 200.
// With one circle both ends are the same, so the width is 0.
void SliderControl::SyncLineWidth() {
    if (!_backgroundLine) {
        throw NullReferenceError("SliderControl '" + name() + "' has no line");
    }
    const float width = _circlesBackground.empty()
                            ? 0.0F
                            : std::fabs(AnchoredX(_circlesBackground.front()) -
                                        AnchoredX(_circlesBackground.back()));
    SetWidth(*_backgroundLine, width);
}

void SliderControl::SyncSliderWidth() {
    engine::Slider& slider = NeedSlider();
    if (_circlesBackground.empty()) {
        SetWidth(slider.gameObject(), 0.0F);
        slider.SetMaxValue(0.0F);
        return;
    }
    SetWidth(slider.gameObject(), std::fabs(AnchoredX(_circlesBackground.front()) -
                                            AnchoredX(_circlesBackground.back())) +
                                      kSliderExtraWidth);
    // One unit per gap between circles: three circles give a maximum of 2, so values 0, 1 and 2
    // match the item indexes.
    slider.SetMaxValue(static_cast<float>(_circlesBackground.size() - 1));
}

int SliderControl::ItemsCount() const {
    return _itemsDictionary ? static_cast<int>(_itemsDictionary->size()) : 0;
}

SliderItem* SliderControl::GetItem(int index) const {
    if (!_itemsDictionary || index < 0 || index >= ItemsCount()) {
        throw std::out_of_range("Slider item index " + std::to_string(index) + " is out of range");
    }
    return (*_itemsDictionary)[static_cast<size_t>(index)].second.get();
}

// Asks each item in turn, so the answer depends on what is showing: items inside a hidden parent
// do not count as active.
SliderItem* SliderControl::GetActiveItem() const {
    if (!_itemsDictionary) {
        return nullptr;
    }
    for (const auto& [state, item] : *_itemsDictionary) {
        if (item && item->IsActive()) {
            return item.get();
        }
    }
    return nullptr;
}

int SliderControl::GetActiveItemIndex() const {
    const SliderItem* active = GetActiveItem();
    for (int i = 0; active != nullptr && i < ItemsCount(); ++i) {
        if ((*_itemsDictionary)[static_cast<size_t>(i)].second.get() == active) {
            return i;
        }
    }
    return -1;
}

// Returns 0 for null or an unknown item, which a caller cannot tell apart from a real state 0.
uint32_t SliderControl::GetStateFromButton(const SliderItem* item) const {
    if (_itemsDictionary && item != nullptr) {
        for (const auto& [state, entry] : *_itemsDictionary) {
            if (entry.get() == item) {
                return state;
            }
        }
    }
    return 0;
}

SliderItem* SliderControl::GetButtonFromState(uint32_t state) const {
    if (_itemsDictionary) {
        for (const auto& [s, item] : *_itemsDictionary) {
            if (s == state) {
                return item.get();
            }
        }
    }
    return nullptr;
}

// Each item owns half a unit on either side of its index, cut off at the ends. Three items give 0
// to 0.5, 0.5 to 1.5 and 1.5 to 2. Index 0 is tested first, so a lone item gets 0 to 0.5.
std::pair<float, float> SliderControl::GetSliderValueRangeForItemIndex(int itemIndex) const {
    const int n = ItemsCount();
    const auto i = static_cast<float>(itemIndex);
    if (itemIndex == 0) {
        return {0.0F, 0.5F};
    }
    if (itemIndex == n - 1) {
        return {i - 0.5F, i};
    }
    return {i - 0.5F, i + 0.5F};
}

SliderItem* SliderControl::GetDesiredActiveItemFromSliderValue(float value) const {
    for (int i = 0; i < ItemsCount(); ++i) {
        const auto [lo, hi] = GetSliderValueRangeForItemIndex(i);
        // Both bounds are inclusive and the search goes upwards, so a shared edge belongs to the
        // lower item: 0.5 picks item 0 and 1.5 picks item 1.
        if (value >= lo && value <= hi) {
            return GetItem(i);
        }
    }
    return nullptr;
}

float SliderControl::GetDesiredSliderValue() const {
    const int index = GetActiveItemIndex();
    // With nothing selected the target is the present value, so there is no movement.
    return index >= 0 ? static_cast<float>(index) : NeedSlider().value();
}

void SliderControl::OnUpdate() {
    SliderHandle& handle = NeedHandle();
    handle.SetShowState(HaveActiveItem());
    if (!handle.IsShowing()) {
        return;
    }
    engine::Slider& slider = NeedSlider();
    if (handle.HandleIsPressed) {
        SliderItem* desired = GetDesiredActiveItemFromSliderValue(slider.value());
        // Comparing with the active item raises the event once when the drag crosses into another
        // range, not on every frame.
        if (desired != GetActiveItem()) {
            const uint32_t state = GetStateFromButton(desired);
            OnSelectedState.Raise(state);
            SetActiveItemForState(state);
        }
        // While the handle is held the glide is skipped, or it would pull against the pointer.
        return;
    }
    const float target = GetDesiredSliderValue();
    const float step = SLIDER_SPEED * time().deltaTime;
    const float current = slider.value();
    // A frame of 0.01 s allows a step of 0.2. From 0 towards 1 the value goes to 0.2; from 0.9 the
    // remaining 0.1 is within the step, so it lands exactly on 1 without overshooting.
    slider.SetValue(
        std::fabs(target - current) <= step ? target : current + (target > current ? step : -step));
}

void SliderControl::OnItemClick(SliderItem& item) {
    const uint32_t state = GetStateFromButton(&item);
    // Listeners run before the selection changes, so GetActiveItem() still gives them the previous
    // item. A tap on the already selected item raises the event too.
    OnSelectedState.Raise(state);
    SetActiveItemForState(state);
}

// A state without an item changes nothing, as the lookup gives null.
void SliderControl::SetActiveItemForState(uint32_t state) {
    SetOnlyActiveItem(GetButtonFromState(state));
}

void SliderControl::SetOnlyActiveItem(SliderItem* item) {
    if (item == nullptr || item == GetActiveItem()) {
        return;
    }
    // Taken before the loop, which changes the answer.
    const bool hadActive = HaveActiveItem();
    for (const auto& [state, entry] : *_itemsDictionary) {
        if (entry) {
            entry->SetActiveState(entry.get() == item);
        }
    }
    NeedHandle().SetHandleSprite(item->ActiveSprite());
    if (!hadActive) {
        // The first selection puts the slider straight on the item's index; later ones leave it to
        // OnUpdate to glide there.
        NeedSlider().SetValue(static_cast<float>(GetActiveItemIndex()));
    }
}

}  // namespace game
