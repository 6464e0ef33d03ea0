#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderServer.h"

namespace engine {

class Camera;
class MeshRenderer;
class ParticleEmitter;
class World;
struct SkySettings;

// Opaque meshes that have kept still for a while, merged by place, layer, light and shadow
// into one mesh in world space with a colour per vertex: a level's fixed scenery then costs a
// few draw calls in place of one per object. Rebuilt only when one of its meshes moves,
// changes, goes or a new one comes to rest beside them.
struct StaticBatch {
    Mesh mesh;  // world space, coloured per vertex
    int layer = 0;
    bool lit = true;
    bool castShadows = true;
    bool receiveShadows = true;
    int meshes = 0;         // renderers merged into it
    uint64_t revision = 0;  // new with every rebuild: a copy made of an older one is stale
};

// One mesh to draw, with where it stands.
struct DrawItem {
    MeshRenderer* renderer = nullptr;  // none for a static batch
    const Mesh* mesh = nullptr;
    Mat4 model{1.0F};
    float distance = 0.0F;  // from the camera's eye to the mesh's centre
    const StaticBatch* batch = nullptr;
    int order = 0;  // in renderer order, batches last: what breaks a tie of distance

    int meshCount() const { return batch != nullptr ? batch->meshes : 1; }
};

// How an item's pixels are lit; each shading is a program of its own in a GL back end, so
// items of different shadings never share a draw call.
enum class Shading { Unlit, Lit, Water, LitUnshadowed };
Shading ShadingOf(const DrawItem& item);

// Items of one list that one draw call draws: a single item, or copies of one mesh with one
// shading drawn instanced, each at its own place in its own colour.
struct DrawRun {
    uint32_t first = 0;  // index into the list
    uint32_t count = 0;

    bool instanced() const { return count > 1; }
};

// One emitter's live particles to draw, as one batch of camera-facing quads.
struct ParticleItem {
    ParticleEmitter* emitter = nullptr;
    float distance = 0.0F;  // from the camera's eye to the middle of its particles
    int order = 0;          // in the order emitters were enabled: what breaks a tie of distance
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
    bool drawsSky = false;  // the camera clears to its background
    // And paints the sky's gradient where nothing stands: not over a see-through background
    // (alpha below 1), which is kept as it is cleared, as for a picture the UI lays over others.
    bool drawsGradient = false;
    // Copies of one mesh with one shading are kept together: the runs by their nearest copy,
    // nearest first.
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> blended;        // transparent and water, farthest first
    std::vector<DrawItem> shadowCasters;  // copies of one mesh together
    // How the lists above are drawn: each list covered by its runs, in drawing order. Blended
    // copies share a run only where they stand side by side in the back-to-front order, so
    // instancing never changes what is blended over what.
    std::vector<DrawRun> opaqueRuns;
    std::vector<DrawRun> blendedRuns;
    std::vector<DrawRun> shadowRuns;
    // Emitters with live particles in view, after the blended meshes, farthest first.
    std::vector<ParticleItem> particles;
    Mat4 lightViewProjection{1.0F};

    // Sky gradient, particle emitters and runs of meshes, shadows included: one draw call each.
    int drawCalls() const {
        return static_cast<int>(opaqueRuns.size() + blendedRuns.size() + shadowRuns.size() +
                                particles.size()) +
               (drawsGradient ? 1 : 0);
    }
};

// The frame's passes: every active, enabled camera in ascending depth (cameras of equal depth
// in the order the scene holds them), each with the renderers whose layer its culling mask
// holds and whose bounds meet its view, and the particle emitters alike. Vectors are kept from
// frame to frame, so a steady scene plans without allocating.
class RenderPlan {
public:
    // Frames an opaque mesh must keep still, unchanged, before it is merged into a batch:
    // what moves now and then is not merged and split again each time.
    static constexpr int kStillFrames = 30;
    // The side of the square cells of the ground plane that batches are made per, so a batch
    // out of view is culled as a whole.
    static constexpr float kBatchCell = 40.0F;
    // Entries of renderers gone from the list kept beyond twice the present ones.
    static constexpr size_t kKeptAbsent = 256;

    RenderPlan();
    ~RenderPlan();
    RenderPlan(const RenderPlan&) = delete;
    RenderPlan& operator=(const RenderPlan&) = delete;

    void Build(World& world, RenderServer& server);

    std::span<const CameraPass> passes() const { return {_passes.data(), _passCount}; }
    int drawCalls() const;

    // Every batch that holds meshes, in view or not; batchRevision() goes up whenever one is made,
    // rebuilt or dropped, so a back end knows when to look for copies it can let go.
    const std::vector<const StaticBatch*>& batches() const { return _batchList; }
    uint64_t batchRevision() const { return _revision; }

private:
    struct BatchKey {
        int64_t cellX = 0;
        int64_t cellZ = 0;
        int layer = 0;
        bool lit = true;
        bool castShadows = true;
        bool receiveShadows = true;
        auto operator<=>(const BatchKey&) const = default;
    };
    // What the plan last saw of one renderer.
    struct Tracked {
        const Mesh* mesh = nullptr;
        Mat4 model{1.0F};
        Material material;
        bool castShadows = true;
        bool receiveShadows = true;
        int layer = 0;
        Vec3 center{0.0F};  // the world bounds as a sphere
        float radius = 0.0F;
        int stillFrames = 0;
        uint64_t seenFrame = 0;
        bool present = false;  // on the renderer list when last planned
        BatchKey key;
        StaticBatch* batch = nullptr;
    };
    // What copies must share to be drawn by one call.
    struct RunKey {
        const Mesh* mesh = nullptr;
        Shading shading = Shading::Unlit;
        bool mirrored = false;
        bool operator==(const RunKey&) const = default;
    };
    static RunKey KeyOf(const DrawItem& item, bool byShading);
    struct Seen {
        MeshRenderer* renderer;
        Tracked* tracked;
    };

    void Track(World& world);
    bool Observe(MeshRenderer& renderer, const Mesh& mesh, Tracked& t, bool added);
    void Leave(Tracked& t);
    void MarkDirty(const BatchKey& key);
    void Rebuild(const BatchKey& key);
    void Reset();
    void PlanCamera(Camera& camera, const RenderTexture* target, WindowSize size,
                    const SkySettings& sky, CameraPass& pass);
    void PlanParticles(const Camera& camera, CameraPass& pass);
    // Gathers the copies of each mesh into runs, the runs in the order of their first copy.
    // Runs of copies that follow each other, the order kept as it is.
    static void RunsOfNeighbours(const std::vector<DrawItem>& items, std::vector<DrawRun>& runs);
    void GatherRuns(std::vector<DrawItem>& items, std::vector<DrawRun>& runs, bool byShading);

    std::vector<Camera*> _cameras;
    std::vector<CameraPass> _passes;
    size_t _passCount = 0;
    std::vector<std::string> _missingTargets;  // reported once each
    World* _world = nullptr;

    uint64_t _frame = 0;
    uint64_t _revision = 0;
    std::unordered_map<MeshRenderer*, Tracked> _tracked;
    std::vector<Seen> _seen;  // this frame's renderers with a mesh, in renderer order
    std::map<BatchKey, std::unique_ptr<StaticBatch>> _batches;
    std::vector<const StaticBatch*> _batchList;
    std::vector<BatchKey> _dirty;
    std::vector<Tracked*> _members;
    // Scratch of GatherRuns, kept for the next frame.
    std::vector<DrawItem> _gathered;
    std::vector<uint32_t> _runOf;
    std::vector<RunKey> _runKeys;
};

}  // namespace engine
