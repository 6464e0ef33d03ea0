/*
 * Builds a camera's matrices and converts points between world, viewport (0 to 1) and pixel
 * coordinates. World-to-screen goes through the view and projection matrices, while the way back
 * is computed directly from the field of view or orthographic size, so the two must stay
 * consistent. In both directions z is the distance along the camera's forward axis. OnEnable and
 * OnDisable maintain a per-world list of cameras, which Main searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

void Camera::Describe(TypeBuilder& t) {
    t.Field("projection", &Camera::projection)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("viewport", &Camera::viewport)
        .Field("depth", &Camera::depth)
        .Field("clearColor", &Camera::clearColor)
        .Field("drawOverUi", &Camera::drawOverUi)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("targetTexture", &Camera::targetTexture);
}

namespace {

// Kept in the order the cameras were enabled, not by depth.
struct EnabledCameras {
    std::vector<Camera*> cameras;
};

}  // namespace

const std::vector<Camera*>& Camera::Enabled(World& world) {
    return world.Local<EnabledCameras>().cameras;
}

void Camera::OnEnable() {
    world().Local<EnabledCameras>().cameras.push_back(this);
}

void Camera::OnDisable() {
    auto& cameras = world().Local<EnabledCameras>().cameras;
    // remove keeps the order of the others, so Main's choice among them does not shift.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

// With several tagged cameras the one enabled earliest wins; with none the result is null.
Camera* Camera::Main(World& world) {
    for (Camera* camera : Enabled(world)) {
        if (camera->gameObject().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

// Returns x, y, width and height. Edges are clamped instead of the size, so a viewport partly off
// the target is cut: x -0.25 with width 0.5 on 1000 pixels spans 0 to 250.
Vec4 Camera::PixelRect(const WindowSize& target) const {
    const float w = static_cast<float>(target.width);
    const float h = static_cast<float>(target.height);
    const float x0 = std::clamp(viewport.x, 0.0F, 1.0F) * w;
    const float y0 = std::clamp(viewport.y, 0.0F, 1.0F) * h;
    const float x1 = std::clamp(viewport.x + viewport.z, 0.0F, 1.0F) * w;
    const float y1 = std::clamp(viewport.y + viewport.w, 0.0F, 1.0F) * h;
    return {x0, y0, std::max(0.0F, x1 - x0), std::max(0.0F, y1 - y0)};
}

float Camera::Aspect(const WindowSize& target) const {
    const Vec4 rect = PixelRect(target);
    // An empty rectangle gives 1, which avoids a division by zero.
    return rect.w > 0.0F ? rect.z / rect.w : 1.0F;
}

Mat4 Camera::ViewMatrix() const {
    // The world is left-handed (+z forward, +y up); flipping z gives the right-handed eye space
    // OpenGL looks down -z in.
    const Mat4 flip = glm::scale(Mat4(1.0F), Vec3(1.0F, 1.0F, -1.0F));
    // Only position and rotation go in; the transform's scale must not distort the view.
    const Transform& t = transform();
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1.0F), t.position()) * glm::mat4_cast(t.rotation());
    // The inverse takes the point into the camera's frame first, then the flip applies: a point 5
    // units ahead ends at eye z -5.
    return flip * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (projection == CameraProjection::Orthographic) {
        // orthographicSize is half the visible height: size 5 at aspect 2 shows 20 by 10 units.
        const float h = orthographicSize;
        const float w = h * aspect;
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, const WindowSize& target) const {
    const Vec4 eye = ViewMatrix() * Vec4(world, 1.0F);
    const Vec4 clip = ProjectionMatrix(Aspect(target)) * eye;
    // Undoes the flip, so the distance is positive in front of the camera and negative behind it.
    const float distance = -eye.z;
    // A point behind a perspective camera has w < 0; dividing by |w| keeps x and y on the
    // side they are on, as callers that test z for visibility expect.
    const float w = std::abs(clip.w) > 1e-12F ? std::abs(clip.w) : 1e-12F;
    // Maps -1..1 to 0..1. Points out of view fall outside that range and are not clamped.
    return {clip.x / w * 0.5F + 0.5F, clip.y / w * 0.5F + 0.5F, distance};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const WindowSize& target) const {
    const Vec3 v = WorldToViewportPoint(world, target);
    const Vec4 rect = PixelRect(target);
    return {rect.x + v.x * rect.z, rect.y + v.y * rect.w, v.z};
}

// point.z is the distance from the camera, not a depth buffer value.
Vec3 Camera::ViewportToWorldPoint(const Vec3& point, const WindowSize& target) const {
    const float aspect = Aspect(target);
    const float ndcX = point.x * 2.0F - 1.0F;
    const float ndcY = point.y * 2.0F - 1.0F;
    Vec3 local;  // in the camera's own frame: +z forward
    if (projection == CameraProjection::Orthographic) {
        local = {ndcX * orthographicSize * aspect, ndcY * orthographicSize, point.z};
    } else {
        // Half the view's height at that distance: a field of view of 60 degrees at 10 units gives
        // tan(30°) * 10, about 5.77.
        const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5F) * point.z;
        local = {ndcX * halfHeight * aspect, ndcY * halfHeight, point.z};
    }
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& point, const WindowSize& target) const {
    const Vec4 rect = PixelRect(target);
    // A rectangle with no width or height maps to 0 on that axis instead of dividing by zero.
    const float vx = rect.z > 0.0F ? (point.x - rect.x) / rect.z : 0.0F;
    const float vy = rect.w > 0.0F ? (point.y - rect.y) / rect.w : 0.0F;
    return ViewportToWorldPoint({vx, vy, point.z}, target);
}

CameraRay Camera::ScreenPointToRay(const Vec2& point, const WindowSize& target) const {
    const Vec3 nearPoint = ScreenToWorldPoint({point.x, point.y, nearClipPlane}, target);
    // A second point one unit deeper under the same pixel gives the direction for both
    // projections: parallel rays for orthographic, spreading ones for perspective.
    const Vec3 farPoint = ScreenToWorldPoint({point.x, point.y, nearClipPlane + 1.0F}, target);
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

// Prefers the size of the render texture found for targetTexture, then the window's; the fixed
// size serves a world without a render server.
WindowSize Camera::TargetSize() const {
    if (auto* render = world().GetServer<RenderServer>()) {
        if (const RenderTexture* texture = render->FindRenderTexture(targetTexture)) {
            return texture->size;
        }
        return render->windowSize();
    }
    return {1080, 1920};
}

}  // namespace engine
