#pragma once

#include "engine/core/Component.h"

namespace engine {

class TypeBuilder;

// Lines up the active children that have a RectTransform from left to right, each as wide as
// its own rectangle, `spacing` apart, the row centred in this object's rectangle; their
// vertical placement is left alone. It runs in the UI server's late update, so children added
// in a frame are placed by the end of that frame.
class HorizontalLayoutGroup : public Component {
public:
    float spacing() const { return _spacing; }
    void SetSpacing(float v) { _spacing = v; }

    void Arrange();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder& t);

private:
    float _spacing = 0.0F;
};

}  // namespace engine
