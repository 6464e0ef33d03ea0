#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplineSample.h"

namespace engine {
class GameObject;
class SplineComputer;
class TypeBuilder;
}  // namespace engine

namespace game {

// Carries the objects placed along one spline (this object's children) onto another: each
// child keeps its place along the track and its offset across it.
class ReprojectOnSpline : public engine::Component {
public:
    struct ChildSample {
        engine::Ref<engine::GameObject> Child;
        engine::Quat ChildRotation{1.0F, 0.0F, 0.0F, 0.0F};
        engine::SplineSample ProjectedSample;
        engine::Vec3 YZDevitaion{0.0F};
    };

    static void Describe(engine::TypeBuilder& t);

    void OnStart() override;
    void OnUpdate() override;

    // Places every recorded child on the target spline.
    void Replace();
    const std::vector<ChildSample>& childSamples() const { return _childSamples; }

private:
    engine::Ref<engine::SplineComputer> _sourceSpline;
    engine::Ref<engine::SplineComputer> _targetSpline;
    bool _updateEveryFrame = false;
    std::vector<ChildSample> _childSamples;
};

}  // namespace game
