#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplinePoint.h"

namespace engine {
class SplineComputer;
class TypeBuilder;
}  // namespace engine

namespace game {

// Bends the spline on its own object between two shapes: every frame its points become the
// blend of A's and B's at LerpTime (0 gives A, 1 gives B; beyond extrapolates).
class SplineMorphing : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;
    void OnUpdate() override;

    float LerpTime() const { return _time; }
    void SetLerpTime(float time) { _time = time; }

private:
    engine::Ref<engine::SplineComputer> _splineA;
    engine::Ref<engine::SplineComputer> _splineB;
    float _time = 0.0F;
    engine::Ref<engine::SplineComputer> _targetSpline;
    std::vector<engine::SplinePoint> _points;
};

}  // namespace game
