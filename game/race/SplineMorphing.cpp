/*
 * Rebuilds the spline on this object every frame by blending the points of two other splines
 * pairwise, by index. Points are gathered in a member buffer and handed to the target in one call.
 */
#include "game/race/SplineMorphing.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/spline/SplineComputer.h"

namespace game {

void SplineMorphing::Describe(engine::TypeBuilder& t) {
    t.Field("_splineA", &SplineMorphing::_splineA)
        .Field("_splineB", &SplineMorphing::_splineB)
        .Field("_time", &SplineMorphing::_time);
}

void SplineMorphing::OnCreate() {
    _targetSpline = GetComponent<engine::SplineComputer>();
}

void SplineMorphing::OnUpdate() {
    engine::SplineComputer* a = _splineA.get();
    engine::SplineComputer* b = _splineB.get();
    engine::SplineComputer* target = _targetSpline.get();
    // One index addresses both splines, so unequal point counts cannot be paired; the target then
    // keeps the points it already had.
    if (a == nullptr || b == nullptr || target == nullptr || a->pointCount() != b->pointCount()) {
        return;
    }
    const auto count = static_cast<size_t>(a->pointCount());
    // Resized only when the count changes; the loop below overwrites every element anyway.
    if (_points.size() != count) {
        _points.assign(count, engine::SplinePoint{});
    }
    for (int i = 0; i < a->pointCount(); ++i) {
        const engine::Quat rotA = a->EvaluatePoint(i).rotation();
        const engine::Quat rotB = b->EvaluatePoint(i).rotation();
        _points[static_cast<size_t>(i)] =
            engine::SplinePoint::Lerp(a->GetPoint(i), b->GetPoint(i), _time, rotA, rotB);
    }
    target->SetPoints(_points, engine::SplineSpace::World);
}

}  // namespace game
