/*
 * OnStart records where each child sits relative to the source spline, and Replace rebuilds the
 * child's pose from that record on the target spline. Because Replace never reads the child's
 * current pose, running it every frame doesn't add up errors.
 */
#include "game/race/ReprojectOnSpline.h"

#include "engine/core/GameObject.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/spline/SplineComputer.h"

namespace game {

void ReprojectOnSpline::Describe(engine::TypeBuilder& t) {
    t.Field("_sourceSpline", &ReprojectOnSpline::_sourceSpline)
        .Field("_targetSpline", &ReprojectOnSpline::_targetSpline)
        .Field("_updateEveryFrame", &ReprojectOnSpline::_updateEveryFrame);
}

void ReprojectOnSpline::OnStart() {
    _childSamples.clear();
    if (!_sourceSpline) {
        return;
    }
    for (const auto& child : gameObject().children()) {
        engine::Transform& t = child->transform();
        ChildSample entry;
        entry.Child = child.get();
        entry.ChildRotation = t.rotation();
        entry.ProjectedSample = _sourceSpline->Project(t.position(), 0.0, 1.0);
        const engine::Vec3 local = t.localPosition();
        const engine::Vec3 forward = entry.ProjectedSample.forward;
        // Removes the part along the track, which takes a forward of unit length: local (2, 1, 30)
        // with forward (0, 0, 1) leaves (2, 1, 0).
        entry.YZDevitaion = local - glm::dot(local, forward) * forward;
        _childSamples.push_back(entry);
    }
    Replace();
}

void ReprojectOnSpline::OnUpdate() {
    if (_updateEveryFrame) {
        Replace();
    }
}

void ReprojectOnSpline::Replace() {
    if (!_targetSpline) {
        return;
    }
    for (const ChildSample& entry : _childSamples) {
        engine::GameObject* child = entry.Child.get();
        if (child == nullptr) {
            continue;
        }
        // Matched by fraction, not distance: a child halfway along the source lands halfway along
        // the target, whatever their lengths.
        const engine::SplineSample placed = _targetSpline->Evaluate(entry.ProjectedSample.percent);
        const engine::Quat rotation = placed.rotation();
        child->transform().SetPosition(placed.position + rotation * entry.YZDevitaion);
        // The inverse gives the child's turn relative to the source track, which is then applied
        // on top of the target's.
        child->transform().SetRotation(
            rotation * (glm::inverse(entry.ProjectedSample.rotation()) * entry.ChildRotation));
    }
}

}  // namespace game
