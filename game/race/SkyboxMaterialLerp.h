#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// One look of the sky: the colour overhead, the sunlight and the ambient light.
struct SkyMaterial {
    engine::Color skyColor{0.53F, 0.75F, 0.92F, 1.0F};
    engine::Color sunColor{1.0F, 0.96F, 0.86F, 1.0F};
    engine::Color ambientColor{0.42F, 0.47F, 0.55F, 1.0F};
    static void Describe(engine::TypeBuilder& t);
    static SkyMaterial Lerp(const SkyMaterial& a, const SkyMaterial& b, float t);
};

// Blends the scene's sky and fog between two looks at LerpTime (0: the first, 1: the second),
// every frame, into the renderer's sky settings: the colour overhead of the cameras that draw
// the world onto the screen, the window's clear colour, the sunlight, the ambient light and the
// horizon the fog fades into. Without a renderer it only keeps the blend.
class SkyboxMaterialLerp : public engine::Component {
public:
    float LerpTime = 0.5F;

    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;
    void OnUpdate() override;

    const SkyMaterial& materialA() const { return _materialA; }
    const SkyMaterial& materialB() const { return _materialB; }
    const engine::Color& fogColorA() const { return _fogColorA; }
    const engine::Color& fogColorB() const { return _fogColorB; }
    const SkyMaterial& currentMaterial() const { return _currentMaterial; }
    const engine::Color& currentFogColor() const { return _currentFogColor; }

private:
    engine::Color _fogColorA{0.88F, 0.93F, 0.97F, 1.0F};
    engine::Color _fogColorB{0.98F, 0.78F, 0.62F, 1.0F};
    SkyMaterial _materialA;
    SkyMaterial _materialB;
    SkyMaterial _currentMaterial;
    engine::Color _currentFogColor{0.0F};
};

}  // namespace game
