#include "engine/render/RenderPlan.h"

#include <algorithm>
#include <array>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/EngineLog.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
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

}  // namespace

void RenderPlan::Build(World& world, RenderServer& server) {
    if (_world != &world) {
        _missingTargets.clear();
        _world = &world;
    }
    const std::vector<Camera*>& enabled = Camera::Enabled(world);
    _cameras.assign(enabled.begin(), enabled.end());
    // By depth, keeping the enabling order among equals; an insertion sort, since there are a
    // handful of cameras and a stable library sort would allocate every frame.
    for (size_t i = 1; i < _cameras.size(); ++i) {
        Camera* camera = _cameras[i];
        size_t j = i;
        for (; j > 0 && _cameras[j - 1]->depth > camera->depth; --j) {
            _cameras[j] = _cameras[j - 1];
        }
        _cameras[j] = camera;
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
    pass.opaque.clear();
    pass.blended.clear();
    pass.shadowCasters.clear();
    pass.lightViewProjection = SunViewProjection(pass.eye, camera.transform().forward(), sky);
    if (pass.pixelRect.z <= 0.0F || pass.pixelRect.w <= 0.0F) {
        pass.drawsSky = false;
        return;
    }
    const Frustum view(pass.projection * pass.view);
    const Frustum sun(pass.lightViewProjection);
    uint32_t order = 0;
    for (MeshRenderer* renderer : camera.world().Local<RendererList>().renderers()) {
        ++order;
        if (!camera.DrawsLayer(renderer->gameObject().layer())) {
            continue;
        }
        MeshFilter* filter = renderer->filter();
        const Mesh* mesh = filter != nullptr ? filter->mesh() : nullptr;
        if (mesh == nullptr || mesh->empty()) {
            continue;
        }
        DrawItem item{renderer, mesh, renderer->transform().localToWorldMatrix(), 0.0F, order};
        const Sphere bounds = WorldSphere(*mesh, item.model);
        item.distance = glm::length(bounds.center - pass.eye);
        const bool blended = renderer->material.blended();
        if (!blended && renderer->castShadows && sun.Meets(bounds)) {
            pass.shadowCasters.push_back(item);
        }
        if (view.Meets(bounds)) {
            (blended ? pass.blended : pass.opaque).push_back(item);
        }
    }
    // Nearest first, so hidden pixels fail the depth test before they are shaded.
    // Ties keep the list's order, as a stable sort would, without the buffer one allocates.
    std::sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    std::sort(pass.blended.begin(), pass.blended.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
}

int RenderPlan::drawCalls() const {
    int calls = 0;
    for (const CameraPass& pass : passes()) {
        calls += pass.drawCalls();
    }
    return calls;
}

}  // namespace engine
