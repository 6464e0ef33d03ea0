#pragma once

#include <cstdint>

#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderServer.h"

namespace engine {

class Camera;
class MeshRenderer;
class World;
struct Mesh;
struct SkySettings;

// One mesh to draw, with where it stands.
struct DrawItem {
    MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    Mat4 model{1.0F};
    float distance = 0.0F;  // from the camera's eye to the mesh's centre
    uint32_t order = 0;     // the renderer's place in the world's list: equal distances keep it
};

// What one camera draws this frame, worked out on the CPU so that every back end draws (or
// counts) the same thing.
struct CameraPass {
    Camera* camera = nullptr;
    const RenderTexture* target = nullptr;  // none: the screen
    WindowSize targetSize;
    Vec4 pixelRect{0.0F};  // x, y, width, height on the target
    Mat4 view{1.0F};
    Mat4 projection{1.0F};
    Vec3 eye{0.0F};
    bool drawsSky = false;          // the camera clears to its background
    std::vector<DrawItem> opaque;   // in renderer order
    std::vector<DrawItem> blended;  // transparent and water, farthest first
    std::vector<DrawItem> shadowCasters;
    Mat4 lightViewProjection{1.0F};

    // Shadow map, sky and meshes: one draw call each.
    int drawCalls() const {
        return static_cast<int>(opaque.size() + blended.size() + shadowCasters.size()) +
               (drawsSky ? 1 : 0);
    }
};

// The frame's passes: every active, enabled camera in ascending depth (cameras of equal depth
// in the order the scene holds them), each with the renderers whose layer its culling mask
// holds and whose bounds meet its view. Vectors are kept from frame to frame, so a steady
// scene plans without allocating.
class RenderPlan {
public:
    void Build(World& world, RenderServer& server);

    std::span<const CameraPass> passes() const { return {_passes.data(), _passCount}; }
    int drawCalls() const;

private:
    void PlanCamera(Camera& camera, const RenderTexture* target, WindowSize size,
                    const SkySettings& sky, CameraPass& pass);

    std::vector<Camera*> _cameras;
    std::vector<CameraPass> _passes;
    size_t _passCount = 0;
    std::vector<std::string> _missingTargets;  // reported once each
    World* _world = nullptr;
};

}  // namespace engine
