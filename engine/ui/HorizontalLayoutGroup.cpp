/*
 * Places children in a centred row in two passes: the first measures the total width, the second
 * walks a left edge across it. Both passes pick children through PlacedChild, so the measured row
 * and the placed row hold the same objects. The UI server holds the group only while it is
 * enabled.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiServer.h"

namespace engine {

namespace {

RectTransform* PlacedChild(const GameObject& child) {
    return child.activeSelf() ? child.GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void HorizontalLayoutGroup::Arrange() {
    float total = 0.0F;
    int count = 0;
    for (const auto& child : gameObject().children()) {
        if (RectTransform* rt = PlacedChild(*child)) {
            total += rt->rect().width;
            ++count;
        }
    }
    if (count == 0) {
        return;
    }
    // There is one gap fewer than children: widths 100 and 50 with spacing 10 total 160, so the
    // row starts at -80.
    total += _spacing * static_cast<float>(count - 1);
    // Anchored at the horizontal centre, so x reads as the distance from the row's middle.
    float left = -total * 0.5F;
    for (const auto& child : gameObject().children()) {
        RectTransform* rt = PlacedChild(*child);
        if (rt == nullptr) {
            continue;
        }
        // Read before the anchors change, because rect() depends on them and a stretched child's
        // width would collapse to its sizeDelta.
        const float width = rt->rect().width;
        Vec2 lo = rt->anchorMin();
        Vec2 hi = rt->anchorMax();
        lo.x = 0.5F;
        hi.x = 0.5F;
        rt->SetAnchorMin(lo);
        rt->SetAnchorMax(hi);
        Vec2 size = rt->sizeDelta();
        size.x = width;  // a stretched child keeps the width it had
        rt->SetSizeDelta(size);
        Vec2 p = rt->anchoredPosition();
        // anchoredPosition places the pivot, not the left edge. In the example above, centred
        // pivots land at -30 and 55.
        p.x = left + width * rt->pivot().x;
        rt->SetAnchoredPosition(p);
        left += width + _spacing;
    }
}

void HorizontalLayoutGroup::OnEnable() {
    if (UiServer* server = world().GetServer<UiServer>()) {
        server->AddLayoutGroup(*this);
    }
}

void HorizontalLayoutGroup::OnDisable() {
    if (UiServer* server = world().GetServer<UiServer>()) {
        server->RemoveLayoutGroup(*this);
    }
}

void HorizontalLayoutGroup::Describe(TypeBuilder& t) {
    t.Field("_spacing", &HorizontalLayoutGroup::_spacing);
}

}  // namespace engine
