#include "engine/render/RenderPlan.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSource.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleList.h"
#include "engine/render/RendererList.h"

namespace engine {
namespace {

struct Sphere {
    Vec3 center;
    float radius;
};

Sphere WorldSphere(const Mesh& mesh, const Mat4& model) {
    const float scale = std::max(
        {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return {Vec3(model * Vec4(mesh.bounds.center(), 1.0F)),
            glm::length(mesh.bounds.size()) * 0.5F * scale};
}

// The six planes of a clip-space box, pointing inwards, from a view-projection matrix.
struct Frustum {
    std::array<Vec4, 6> planes;

    explicit Frustum(const Mat4& m) {
        const Mat4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        for (Vec4& p : planes) {
            p /= glm::length(Vec3(p));
        }
    }

    bool Meets(const Sphere& s) const {
        return std::all_of(planes.begin(), planes.end(), [&](const Vec4& p) {
            return glm::dot(Vec3(p), s.center) + p.w >= -s.radius;
        });
    }
};

// An orthographic box along the sun around the part of the view nearest the camera.
Mat4 SunViewProjection(const Vec3& eye, const Vec3& forward, const SkySettings& sky) {
    const float radius = sky.shadowDistance * 0.5F;
    const Vec3 center = eye + forward * radius;
    const Vec3 sun = glm::normalize(sky.sunDirection);
    const Vec3 up = std::abs(sun.y) > 0.99F ? kForward : kUp;
    const Mat4 view = glm::lookAt(center - sun * radius * 3.0F, center, up);
    return glm::ortho(-radius, radius, -radius, radius, 0.0F, radius * 6.0F) * view;
}

// Around every live particle, each a quad of its size facing the camera.
Sphere ParticleSphere(std::span<const Particle> particles) {
    Vec3 low = particles.front().position;
    Vec3 high = low;
    float largest = 0.0F;
    for (const Particle& p : particles) {
        low = glm::min(low, p.position);
        high = glm::max(high, p.position);
        largest = std::max(largest, std::abs(p.size));
    }
    // A quad's corner lies half its side times the square root of two from its middle.
    return {(low + high) * 0.5F, glm::length(high - low) * 0.5F + largest * 0.7072F};
}

// How much of the world one pixel of a camera's view covers, by the distance in front of it.
struct PixelSpan {
    float perUnitDistance = 0.0F;  // perspective: grows with the distance
    float fixed = 0.0F;            // orthographic: the same everywhere

    float At(float distance) const { return fixed + perUnitDistance * std::max(distance, 0.0F); }
};

PixelSpan PixelSpanOf(const Camera& camera, float pixelHeight) {
    const float pixels = std::max(pixelHeight, 1.0F);
    if (camera.projection == CameraProjection::Orthographic) {
        return {0.0F, 2.0F * camera.orthographicSize / pixels};
    }
    return {2.0F * std::tan(glm::radians(camera.fieldOfView) * 0.5F) / pixels, 0.0F};
}

int64_t CellOf(float coordinate) {
    return static_cast<int64_t>(std::floor(coordinate / RenderPlan::kBatchCell + 0.5F));
}

bool SameLook(const Material& a, const Material& b) {
    return a.color == b.color && a.lit == b.lit && a.transparent == b.transparent &&
           a.water == b.water;
}

// Appends mesh placed by model, every vertex in color, to batch.
void AppendPlaced(Mesh& batch, const Mesh& mesh, const Mat4& model, const Color& color) {
    const auto base = static_cast<uint32_t>(batch.positions.size());
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    for (size_t i = 0; i < mesh.vertexCount(); ++i) {
        batch.positions.push_back(Vec3(model * Vec4(mesh.positions[i], 1.0F)));
        batch.normals.push_back(glm::normalize(normalMatrix * mesh.normals[i]));
        batch.colors.push_back(color);
    }
    for (uint32_t index : mesh.indices) {
        batch.indices.push_back(base + index);
    }
}

}  // namespace

RenderPlan::RenderPlan() = default;
RenderPlan::~RenderPlan() = default;

void RenderPlan::Build(World& world, RenderServer& server) {
    if (_world != &world) {
        _missingTargets.clear();
        Reset();
        _world = &world;
    }
    Track(world);
    const std::vector<Camera*>& enabled = Camera::Enabled(world);
    _cameras.assign(enabled.begin(), enabled.end());
    // An insertion sort: stable like std::stable_sort, without the buffer that one allocates
    // every frame, and there are only ever a few cameras.
    for (size_t i = 1; i < _cameras.size(); ++i) {
        for (size_t j = i; j > 0 && _cameras[j]->depth < _cameras[j - 1]->depth; --j) {
            std::swap(_cameras[j], _cameras[j - 1]);
        }
    }
    _passCount = 0;
    for (Camera* camera : _cameras) {
        const RenderTexture* target = nullptr;
        WindowSize size = server.windowSize();
        if (!camera->targetTexture.empty()) {
            target = server.FindRenderTexture(camera->targetTexture);
            if (target == nullptr) {
                if (std::find(_missingTargets.begin(), _missingTargets.end(),
                              camera->targetTexture) == _missingTargets.end()) {
                    _missingTargets.push_back(camera->targetTexture);
                    EngineLog::Error("Camera " + camera->name() + " renders into the texture \"" +
                                     camera->targetTexture +
                                     "\", which no one has made; it draws nothing");
                }
                continue;
            }
            size = target->size;
        }
        if (_passes.size() <= _passCount) {
            _passes.emplace_back();
        }
        PlanCamera(*camera, target, size, server.sky(), _passes[_passCount++]);
    }
}

void RenderPlan::PlanCamera(Camera& camera, const RenderTexture* target, WindowSize size,
                            const SkySettings& sky, CameraPass& pass) {
    pass.camera = &camera;
    pass.target = target;
    pass.targetSize = size;
    pass.pixelRect = camera.PixelRect(size);
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix(camera.Aspect(size));
    pass.eye = camera.transform().position();
    pass.drawsSky = camera.clearColor;
    pass.drawsGradient = pass.drawsSky && camera.backgroundColor.a >= 1.0F;
    pass.opaque.clear();
    pass.blended.clear();
    pass.shadowCasters.clear();
    pass.particles.clear();
    pass.opaqueRuns.clear();
    pass.blendedRuns.clear();
    pass.shadowRuns.clear();
    pass.lightViewProjection = SunViewProjection(pass.eye, camera.transform().forward(), sky);
    if (pass.pixelRect.z <= 0.0F || pass.pixelRect.w <= 0.0F) {
        pass.drawsSky = false;
        pass.drawsGradient = false;
        return;
    }
    const Frustum view(pass.projection * pass.view);
    const Frustum sun(pass.lightViewProjection);
    const PixelSpan pixel = PixelSpanOf(camera, pass.pixelRect.w);
    int order = 0;
    for (const Seen& seen : _seen) {
        const Tracked& t = *seen.tracked;
        if (t.batch != nullptr || !camera.DrawsLayer(t.layer)) {
            continue;
        }
        const Sphere bounds{t.center, t.radius};
        DrawItem item{seen.renderer, t.mesh, t.model, glm::length(t.center - pass.eye)};
        item.order = order++;
        const bool blended = t.material.blended();
        if (!blended && t.castShadows && sun.Meets(bounds)) {
            pass.shadowCasters.push_back(item);
        }
        if (view.Meets(bounds)) {
            // Far off, a solid's coarser form differs from it by less than a pixel. Not a
            // transparent one: water's waves move the vertices its surface has.
            if (!blended && t.mesh->coarseForm != nullptr &&
                pixel.At(item.distance - t.radius) > kCoarseFormTolerance) {
                item.mesh = t.mesh->coarseForm;
            }
            (blended ? pass.blended : pass.opaque).push_back(item);
        }
    }
    for (const auto& [key, batch] : _batches) {
        if (batch->meshes == 0 || !camera.DrawsLayer(batch->layer)) {
            continue;
        }
        const Sphere bounds = WorldSphere(batch->mesh, Mat4(1.0F));
        DrawItem item{nullptr, &batch->mesh, Mat4(1.0F), glm::length(bounds.center - pass.eye),
                      batch.get()};
        item.order = order++;
        if (batch->castShadows && sun.Meets(bounds)) {
            pass.shadowCasters.push_back(item);
        }
        if (view.Meets(bounds)) {
            pass.opaque.push_back(item);
        }
    }
    // Nearest first, so hidden pixels fail the depth test before they are shaded.
    // Equal distances keep the renderers' order (std::sort with the order as the tie-break is
    // stable and, unlike std::stable_sort, allocates nothing).
    std::sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    std::sort(pass.blended.begin(), pass.blended.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
    GatherRuns(pass.opaque, pass.opaqueRuns, true);
    RunsOfNeighbours(pass.blended, pass.blendedRuns);
    GatherRuns(pass.shadowCasters, pass.shadowRuns, false);
    PlanParticles(camera, pass);
}

Shading ShadingOf(const DrawItem& item) {
    if (item.batch != nullptr) {
        const StaticBatch& b = *item.batch;
        if (!b.lit) {
            return Shading::Unlit;
        }
        return b.receiveShadows ? Shading::Lit : Shading::LitUnshadowed;
    }
    const Material& m = item.renderer->material;
    if (m.water) {
        return Shading::Water;  // water always shows the shadows on its surface
    }
    if (!m.lit) {
        return Shading::Unlit;
    }
    return item.renderer->receiveShadows ? Shading::Lit : Shading::LitUnshadowed;
}

RenderPlan::RunKey RenderPlan::KeyOf(const DrawItem& item, bool byShading) {
    RunKey key{item.mesh};
    if (!byShading) {
        return key;  // a shadow is a shadow: depth alone is drawn
    }
    key.shading = ShadingOf(item);
    if (item.batch != nullptr) {
        return key;
    }
    // A mirrored copy turns its faces' winding over, which decides the faces culled.
    key.mirrored = glm::determinant(glm::mat3(item.model)) < 0.0F;
    return key;
}

// A counting sort by the first appearance of each key: allocation-free once the scratch has
// grown, and within a run the copies keep their order.
void RenderPlan::GatherRuns(std::vector<DrawItem>& items, std::vector<DrawRun>& runs,
                            bool byShading) {
    runs.clear();
    _runKeys.clear();
    _runOf.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const RunKey key = KeyOf(items[i], byShading);
        // Batches are each their own mesh and never share a run.
        const auto found = items[i].batch != nullptr
                               ? _runKeys.end()
                               : std::find(_runKeys.begin(), _runKeys.end(), key);
        if (found == _runKeys.end()) {
            _runOf[i] = static_cast<uint32_t>(runs.size());
            _runKeys.push_back(key);
            runs.push_back({0, 1});
        } else {
            _runOf[i] = static_cast<uint32_t>(found - _runKeys.begin());
            ++runs[_runOf[i]].count;
        }
    }
    uint32_t first = 0;
    for (DrawRun& run : runs) {
        run.first = first;
        first += run.count;
        run.count = 0;
    }
    _gathered.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        DrawRun& run = runs[_runOf[i]];
        _gathered[run.first + run.count++] = items[i];
    }
    items.swap(_gathered);
}

void RenderPlan::RunsOfNeighbours(const std::vector<DrawItem>& items, std::vector<DrawRun>& runs) {
    runs.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!runs.empty() && items[i].batch == nullptr && items[i - 1].batch == nullptr &&
            KeyOf(items[i], true) == KeyOf(items[i - 1], true)) {
            ++runs.back().count;
        } else {
            runs.push_back({static_cast<uint32_t>(i), 1});
        }
    }
}

void RenderPlan::PlanParticles(const Camera& camera, CameraPass& pass) {
    const Frustum view(pass.projection * pass.view);
    int order = 0;
    for (ParticleEmitter* emitter : _world->Local<ParticleList>().emitters()) {
        const auto particles = emitter->Particles();
        // Nothing alive is nothing to draw: no draw call for an emitter between bursts.
        if (particles.empty() || !camera.DrawsLayer(emitter->gameObject().layer())) {
            continue;
        }
        const Sphere bounds = ParticleSphere(particles);
        if (view.Meets(bounds)) {
            pass.particles.push_back({emitter, glm::length(bounds.center - pass.eye), order++});
        }
    }
    std::sort(pass.particles.begin(), pass.particles.end(),
              [](const ParticleItem& a, const ParticleItem& b) {
                  return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
              });
}

void RenderPlan::Reset() {
    _tracked.clear();
    _seen.clear();
    _batches.clear();
    _batchList.clear();
    _dirty.clear();
    ++_revision;
}

void RenderPlan::Track(World& world) {
    ++_frame;
    _seen.clear();
    for (MeshRenderer* renderer : world.Local<RendererList>().renderers()) {
        MeshFilter* filter = renderer->filter();
        const Mesh* mesh = filter != nullptr ? filter->mesh() : nullptr;
        if (mesh == nullptr || mesh->empty()) {
            continue;  // drawn as nothing, and what was merged of it goes below
        }
        auto [it, added] = _tracked.try_emplace(renderer);
        Tracked& t = it->second;
        const bool returned = !t.present;  // new, or back after frames off the list
        t.present = true;
        if (Observe(*renderer, *mesh, t, added || returned)) {
            t.stillFrames = 1;  // as it stands now, for this one frame so far
        } else if (t.stillFrames < kStillFrames && ++t.stillFrames == kStillFrames &&
                   !t.material.blended()) {
            MarkDirty(t.key);  // it has come to rest: merge it with its neighbours
        }
        t.seenFrame = _frame;
        _seen.push_back({renderer, &t});
    }
    // What went off the list leaves its batch at once, but its entry is kept, so a renderer
    // switched off and on again (a collected coin, a hidden part) costs no allocation; entries
    // are let go only once the absent ones far outnumber the present.
    const bool prune = _tracked.size() > 2 * _seen.size() + kKeptAbsent;
    for (auto it = _tracked.begin(); it != _tracked.end();) {
        Tracked& t = it->second;
        if (t.seenFrame != _frame && t.present) {
            Leave(t);
            t.present = false;
        }
        it = prune && !t.present ? _tracked.erase(it) : std::next(it);
    }
    for (const BatchKey& key : _dirty) {
        Rebuild(key);
    }
    _dirty.clear();
}

// Takes in how the renderer stands this frame; true when that differs from what t held.
bool RenderPlan::Observe(MeshRenderer& renderer, const Mesh& mesh, Tracked& t, bool added) {
    const Mat4 model = renderer.transform().localToWorldMatrix();
    const int layer = renderer.gameObject().layer();
    if (!added && t.mesh == &mesh && t.model == model && t.layer == layer &&
        t.castShadows == renderer.castShadows && t.receiveShadows == renderer.receiveShadows &&
        SameLook(t.material, renderer.material)) {
        return false;
    }
    Leave(t);  // out of the batch it was merged into, before its key moves on
    t.mesh = &mesh;
    t.model = model;
    t.layer = layer;
    t.castShadows = renderer.castShadows;
    t.receiveShadows = renderer.receiveShadows;
    t.material = renderer.material;
    const Sphere bounds = WorldSphere(mesh, model);
    t.center = bounds.center;
    t.radius = bounds.radius;
    // Cells are centred on the origin, where a track's middle line runs.
    t.key = {CellOf(bounds.center.x), CellOf(bounds.center.z), layer,
             t.material.lit,          t.castShadows,           t.receiveShadows};
    return true;
}

void RenderPlan::Leave(Tracked& t) {
    if (t.batch != nullptr) {
        MarkDirty(t.key);
        t.batch = nullptr;
    }
}

void RenderPlan::MarkDirty(const BatchKey& key) {
    if (std::find(_dirty.begin(), _dirty.end(), key) == _dirty.end()) {
        _dirty.push_back(key);
    }
}

void RenderPlan::Rebuild(const BatchKey& key) {
    _members.clear();
    for (const Seen& seen : _seen) {
        Tracked& t = *seen.tracked;
        if (t.key == key && t.stillFrames >= kStillFrames && !t.material.blended()) {
            _members.push_back(&t);
        }
    }
    ++_revision;
    auto it = _batches.find(key);
    if (_members.size() < 2) {  // one mesh alone gains nothing from a copy of itself
        for (Tracked* t : _members) {
            t->batch = nullptr;
        }
        if (it != _batches.end()) {
            // Kept empty with its buffers' capacity, for the meshes that come back to rest.
            std::erase(_batchList, it->second.get());
            it->second->meshes = 0;
        }
        return;
    }
    if (it == _batches.end()) {
        it = _batches.emplace(key, std::make_unique<StaticBatch>()).first;
        it->second->mesh.name = "static batch";
    }
    StaticBatch& batch = *it->second;
    if (batch.meshes == 0) {
        _batchList.push_back(&batch);
    }
    batch.mesh.positions.clear();
    batch.mesh.normals.clear();
    batch.mesh.colors.clear();
    batch.mesh.indices.clear();
    batch.layer = key.layer;
    batch.lit = key.lit;
    batch.castShadows = key.castShadows;
    batch.receiveShadows = key.receiveShadows;
    batch.meshes = static_cast<int>(_members.size());
    batch.revision = _revision;
    for (Tracked* t : _members) {
        AppendPlaced(batch.mesh, *t->mesh, t->model, Color(Vec3(t->material.color), 1.0F));
        t->batch = &batch;
    }
    batch.mesh.ComputeBounds();
}

int RenderPlan::drawCalls() const {
    int calls = 0;
    for (const CameraPass& pass : passes()) {
        calls += pass.drawCalls();
    }
    return calls;
}

}  // namespace engine
