#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Fits its panel to the screen's safe area (away from notches and system bars) by setting the
// panel's anchors, once when it starts.
class SafeArea : public engine::Component {
public:
    engine::Ref<engine::RectTransform> Panel;
    engine::Rect LastSafeArea{0.0F, 0.0F, 0.0F, 0.0F};

    void Refresh();
    engine::Rect GetSafeArea() const;
    void ApplySafeArea(const engine::Rect& r);

    void OnCreate() override { Panel = GetComponent<engine::RectTransform>(); }
    void OnStart() override { Refresh(); }
};

}  // namespace game
