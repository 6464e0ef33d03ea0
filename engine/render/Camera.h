#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/render/RenderServer.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class TypeBuilder;
class TypeRegistry;
class World;

enum class CameraProjection : uint8_t { Perspective, Orthographic };

// A ray from a camera into the world; direction has unit length.
struct CameraRay {
    Vec3 origin{0.0F};
    Vec3 direction{kForward};
};

// A view of the world from its object's transform, looking along the transform's forward (+z)
// with +y up. The conversions between world, viewport and screen points are plain math over
// the transform and the screen size, so they answer the same headless as in a window: screen
// points are pixels with the origin at the lower left, viewport points run 0..1 over the
// camera's viewport, and a point's z is its distance in front of the camera along forward.
class Camera : public Component {
public:
    CameraProjection projection = CameraProjection::Perspective;
    float fieldOfView = 60.0F;      // vertical, in degrees (perspective)
    float orthographicSize = 5.0F;  // half the view's height in world units (orthographic)
    float nearClipPlane = 0.3F;
    float farClipPlane = 1000.0F;
    LayerMask cullingMask = LayerMask::Everything();  // the layers drawn
    Vec4 viewport{0.0F, 0.0F, 1.0F, 1.0F};  // x, y, width, height as fractions of the target
    float depth = 0.0F;      // cameras draw in ascending depth; later ones draw over earlier ones
    bool clearColor = true;  // false: draw over what earlier cameras left (depth is cleared)
    // A camera onto the screen that draws after the UI, over it: effects that fly across the
    // screens (the coins a result screen pays out) would otherwise pass behind their panels.
    bool drawOverUi = false;
    Color backgroundColor{0.53F, 0.75F, 0.92F, 1.0F};
    // The render texture drawn into, by name; empty draws to the screen.
    std::string targetTexture;

    static void Describe(TypeBuilder& t);

    // The enabled camera tagged "MainCamera" that was enabled first, or nullptr.
    static Camera* Main(World& world);
    // The world's active and enabled cameras, in the order they became so. Kept up to date by
    // the cameras themselves, so a frame finds them without searching the scenes.
    static const std::vector<Camera*>& Enabled(World& world);

    void OnEnable() override;
    void OnDisable() override;

    bool DrawsLayer(int layer) const { return cullingMask.Contains(layer); }

    // The camera's rectangle on a target of the given size, in pixels.
    Vec4 PixelRect(const WindowSize& target) const;
    float Aspect(const WindowSize& target) const;

    Mat4 ViewMatrix() const;
    // Clip space as OpenGL has it (x, y, z in -1..1), for the given width / height.
    Mat4 ProjectionMatrix(float aspect) const;

    Vec3 WorldToViewportPoint(const Vec3& world, const WindowSize& target) const;
    Vec3 WorldToScreenPoint(const Vec3& world, const WindowSize& target) const;
    // point.z is the distance in front of the camera at which the world point lies.
    Vec3 ViewportToWorldPoint(const Vec3& point, const WindowSize& target) const;
    Vec3 ScreenToWorldPoint(const Vec3& point, const WindowSize& target) const;
    CameraRay ScreenPointToRay(const Vec2& point, const WindowSize& target) const;

    // The same against the world's render target (the window, or the headless screen).
    WindowSize TargetSize() const;
    Vec3 WorldToScreenPoint(const Vec3& world) const {
        return WorldToScreenPoint(world, TargetSize());
    }
    Vec3 WorldToViewportPoint(const Vec3& world) const {
        return WorldToViewportPoint(world, TargetSize());
    }
    Vec3 ScreenToWorldPoint(const Vec3& point) const {
        return ScreenToWorldPoint(point, TargetSize());
    }
    CameraRay ScreenPointToRay(const Vec2& point) const {
        return ScreenPointToRay(point, TargetSize());
    }
};

}  // namespace engine
