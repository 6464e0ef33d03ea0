#include "game/ui/windows/hud/AnchorToTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/util/CanvasExtensions.h"

namespace game {

void AnchorToTarget::Describe(engine::TypeBuilder& t) {
    t.Field("Target", &AnchorToTarget::Target)
        .Field("_offset", &AnchorToTarget::_offset)
        .Field("_localOffset", &AnchorToTarget::_localOffset);
}

void AnchorToTarget::OnStart() {
    // Placing an element over a racer is for eyes only: a headless race never pays for it.
    _shown = engine::WorldShowsPresentation(world());
    if (!_shown) {
        RestHooks(engine::kHookLateUpdate);
    }
    if (gameObject().parent() != nullptr) {
        _canvas = gameObject().parent()->GetComponentInParent<engine::Canvas>();
    }
}

void AnchorToTarget::OnLateUpdate() {
    if (!_shown) {
        return;
    }
    const engine::GameObject* target = Target.get();
    const engine::Canvas* canvas = _canvas.get();
    if (target == nullptr || canvas == nullptr || engine::Camera::Main(world()) == nullptr) {
        return;
    }
    const engine::Transform& t = target->transform();
    const engine::Vec3 point = t.position() + t.rotation() * _localOffset;
    const engine::Vec3 placed = CanvasExtensions::WorldToCanvasPosition(*canvas, point) + _offset;
    // A canvas element is placed by its rectangle (anchored at the canvas centre), anything
    // else by its transform.
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition3D(placed);
    } else {
        transform().SetLocalPosition(placed);
    }
}

}  // namespace game
