/*
 * Derives the pixels per canvas unit from the screen and reference sizes, and the canvas size from
 * that factor. Nothing is cached, so a changed screen or setting shows at the next call. Enabling
 * and disabling keep the UI server's list of canvases in step, if the world has a server.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/UiServer.h"

namespace engine {

Vec2 Canvas::ScreenSize() const {
    if (const UiServer* server = world().GetServer<UiServer>()) {
        const ScreenInfo& s = server->screen();
        return {static_cast<float>(s.width), static_cast<float>(s.height)};
    }
    return _referenceResolution;
}

float Canvas::scaleFactor() const {
    const Vec2 screen = ScreenSize();
    // A zero or negative size has no usable logarithm, and size() divides by this result.
    if (screen.x <= 0.0F || screen.y <= 0.0F || _referenceResolution.x <= 0.0F ||
        _referenceResolution.y <= 0.0F) {
        return 1.0F;
    }
    const float match = std::clamp(_matchWidthOrHeight, 0.0F, 1.0F);
    const float logWidth = std::log2(screen.x / _referenceResolution.x);
    const float logHeight = std::log2(screen.y / _referenceResolution.y);
    // With reference 1080x1920, screen 2160x1920 and match 0.5, the logs are 1 and 0, giving
    // 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::size() const {
    return ScreenSize() / scaleFactor();
}

void Canvas::OnEnable() {
    if (UiServer* server = world().GetServer<UiServer>()) {
        server->AddCanvas(*this);
    }
}

void Canvas::OnDisable() {
    if (UiServer* server = world().GetServer<UiServer>()) {
        server->RemoveCanvas(*this);
    }
}

void Canvas::Describe(TypeBuilder& t) {
    t.Field("_referenceResolution", &Canvas::_referenceResolution)
        .Field("_matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Field("_planeDistance", &Canvas::_planeDistance)
        .Field("_sortingOrder", &Canvas::_sortingOrder)
        .Field("_worldCamera", &Canvas::_worldCamera);
}

}  // namespace engine
