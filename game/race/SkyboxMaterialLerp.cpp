/*
 * Mixes two stored looks and two fog colours into one current pair each frame, then copies that
 * pair into the render server's settings. The blend starts again from A and B every time, so
 * nothing accumulates and LerpTime may move either way.
 */
#include "game/race/SkyboxMaterialLerp.h"

#include "engine/core/World.h"
#include "engine/render/RenderServer.h"
#include "engine/resources/TypeRegistry.h"

namespace game {

void SkyMaterial::Describe(engine::TypeBuilder& t) {
    t.Field("skyColor", &SkyMaterial::skyColor)
        .Field("sunColor", &SkyMaterial::sunColor)
        .Field("ambientColor", &SkyMaterial::ambientColor);
}

SkyMaterial SkyMaterial::Lerp(const SkyMaterial& a, const SkyMaterial& b, float t) {
    return {glm::mix(a.skyColor, b.skyColor, t), glm::mix(a.sunColor, b.sunColor, t),
            glm::mix(a.ambientColor, b.ambientColor, t)};
}

void SkyboxMaterialLerp::Describe(engine::TypeBuilder& t) {
    t.Field("LerpTime", &SkyboxMaterialLerp::LerpTime)
        .Field("_fogColorA", &SkyboxMaterialLerp::_fogColorA)
        .Field("_fogColorB", &SkyboxMaterialLerp::_fogColorB)
        .Field("_materialA", &SkyboxMaterialLerp::_materialA)
        .Field("_materialB", &SkyboxMaterialLerp::_materialB);
}

// Until the first OnUpdate, currentMaterial() gives look A, while the fog colour keeps its zero
// default.
void SkyboxMaterialLerp::OnCreate() {
    _currentMaterial = _materialA;
}

void SkyboxMaterialLerp::OnUpdate() {
    _currentMaterial = SkyMaterial::Lerp(_materialA, _materialB, LerpTime);
    // LerpTime is not clamped, so values outside 0 to 1 extrapolate. With the default fog colours,
    // 0.5 gives a red of 0.88 * 0.5 + 0.98 * 0.5 = 0.93.
    _currentFogColor = glm::mix(_fogColorA, _fogColorB, LerpTime);
    auto* render = world().GetServer<engine::RenderServer>();
    if (render == nullptr) {
        return;
    }
    render->SetClearColor(_currentMaterial.skyColor);
    engine::SkySettings& sky = render->sky();
    sky.zenithColor = _currentMaterial.skyColor;
    sky.sunColor = _currentMaterial.sunColor;
    sky.ambientColor = _currentMaterial.ambientColor;
    sky.horizonColor = _currentFogColor;  // the fog fades into the horizon's colour
}

}  // namespace game
