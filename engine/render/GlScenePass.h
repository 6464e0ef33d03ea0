#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlParticlePass.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderServer.h"

namespace engine {

class RenderPlan;
struct CameraPass;
struct DrawItem;
struct DrawRun;
struct Material;
struct Mesh;
struct SkySettings;
struct StaticBatch;
enum class Shading;

// The 3D part of a GL frame: for each planned camera a shadow map of the sun, the sky, the
// opaque meshes, then the transparent ones and water, then the particles. Owns every GL object it
// makes (shaders, mesh buffers, the shadow map, render texture framebuffers), so it must be
// destroyed while its context is still current.
class GlScenePass {
public:
    // Throws RenderError when a shader does not build.
    GlScenePass();
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    // Clears the window to clearColor and draws the plan into it (and render textures),
    // leaving the window's framebuffer bound with its full viewport. Returns the draw calls
    // made. Fills in the GL texture of every render texture drawn into.
    int Draw(const RenderPlan& plan, const SkySettings& sky, float time, WindowSize window,
             const Color& clearColor,
             const std::map<std::string, RenderTexture, std::less<>>& textures);
    // The screen cameras that draw over the UI, after it; the same draw calls the plan counts.
    int DrawOverUi(const RenderPlan& plan, const SkySettings& sky, float time, WindowSize window);

    // The GL colour texture behind the render texture name; 0 before it was first drawn.
    uint32_t TextureOf(std::string_view name) const;

private:
    struct GpuMesh {
        uint32_t vao = 0;
        uint32_t instancedVao = 0;  // made the first time copies of the mesh are drawn instanced
        uint32_t buffers[2] = {0, 0};
        int indexCount = 0;
        bool colored = false;  // a colour per vertex of its own
    };
    struct Target {
        uint32_t framebuffer = 0;
        uint32_t color = 0;
        uint32_t depth = 0;
        WindowSize size;
    };

    struct LitUniforms {
        int model, normalMatrix, viewProjection, lightViewProjection, time, sunDirection, sunColor,
            ambient, eye, fogColor, fog, skyColor, shadowMap;
    };
    struct ShadingProgram {
        std::unique_ptr<GlProgram> program;
        LitUniforms u{};
    };

    struct GpuBatch {
        GpuMesh gpu;
        uint64_t revision = 0;
    };

    void Fill(const Mesh& mesh, GpuMesh& gpu);
    void MakeInstancedVao(GpuMesh& gpu);
    void PointInstances(const GpuMesh& gpu, size_t instance);
    void UploadInstances(std::span<const DrawItem> items, std::span<const DrawRun> runs,
                         std::span<const DrawItem> moreItems, std::span<const DrawRun> moreRuns);
    GpuMesh& Upload(const Mesh& mesh);
    const GpuMesh& Upload(const StaticBatch& batch);
    const GpuMesh& GpuOf(const DrawItem& item);
    void ForgetDroppedBatches(const RenderPlan& plan);
    Target& TargetFor(const RenderTexture& texture);
    void ForgetRemovedTargets(const std::map<std::string, RenderTexture, std::less<>>& textures);
    int DrawShadowMap(const CameraPass& pass);
    void RestoreWindowState(WindowSize window);
    int DrawCamera(const CameraPass& pass, const SkySettings& sky, float time);
    void CullBackFacesFor(const DrawItem& item, bool blended);
    void DrawMesh(const DrawItem& item);
    // A run of items: one item as it is, or copies instanced from instance on, which it
    // moves past them.
    void DrawMeshes(const std::vector<DrawItem>& items, const DrawRun& run, size_t& instance);
    void DrawInstanced(const Mesh& mesh, const DrawRun& run, size_t& instance);
    void SetCameraUniforms(const CameraPass& pass, const SkySettings& sky, float time,
                           const Mat4& viewProjection);
    // Makes shading's program current, unless it already is.
    const LitUniforms& UseShading(Shading shading, bool instanced);

    // Each shading drawing one mesh at a time, then each drawing copies instanced.
    std::array<ShadingProgram, 8> _shadings;
    std::unique_ptr<GlProgram> _depth;
    std::unique_ptr<GlProgram> _depthInstanced;
    std::unique_ptr<GlProgram> _sky;
    std::unique_ptr<GlParticlePass> _particles;
    int _depthModel = -1;
    int _depthLightViewProjection = -1;
    int _depthInstancedLightViewProjection = -1;
    uint32_t _instanceBuffer = 0;
    std::vector<float> _instances;  // the copies on their way to the instance buffer
    int _skyInverse = -1;
    int _skyTop = -1;
    int _skyHorizon = -1;
    int _shadingInUse = -1;  // none: some other program is current
    uint32_t _emptyVao = 0;
    uint32_t _shadowFramebuffer = 0;
    uint32_t _shadowMap = 0;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<const StaticBatch*, GpuBatch> _batches;
    uint64_t _batchRevisionSeen = 0;
    std::vector<float> _staging;  // vertices on their way to a buffer, kept for the next
    std::map<std::string, Target, std::less<>> _targets;
};

}  // namespace engine
