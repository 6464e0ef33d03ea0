#pragma once

#include "engine/core/Component.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

// The loading bar. Until the canvas exists it keeps the fill amount itself; the bar's image
// takes it over once the UI layer draws.
class LoaderView : public engine::Component {
public:
    float Amount() const { return _amount; }
    void Fill(float value) { _amount = value; }

    void OnCreate() override { Fill(0.0F); }

    static void Describe(engine::TypeBuilder&) {}

private:
    float _amount = 0.0F;
};

}  // namespace game
