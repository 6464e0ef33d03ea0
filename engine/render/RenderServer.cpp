/*
 * Runs each frame between BeginFrame and EndFrame and keeps the figures that lastFrame() hands
 * out. In a planned frame the plan is built first, then counted, then drawn, because counting also
 * fills the UI draw list and the stats that DrawFrame is given. In an unplanned frame only the
 * world is remembered, and the first lastFrame() afterwards builds and counts the plan. The named
 * render textures live here too, and the counting matches them by name to the raw images of the
 * UI.
 */
#include "engine/render/RenderServer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPlan.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Renderers, not draw calls: a static batch draws many at once.
int MeshesIn(const std::vector<DrawItem>& items) {
    int meshes = 0;
    for (const DrawItem& item : items) {
        meshes += item.meshCount();
    }
    return meshes;
}

}  // namespace

// The header only forward-declares RenderPlan, so the constructor and destructor are defined here,
// where the type is complete and unique_ptr can delete it.
RenderServer::RenderServer() : _plan(std::make_unique<RenderPlan>()) {}

RenderServer::~RenderServer() = default;

// If any step throws, _inFrame is lowered before the exception goes on, and the frame is not added
// to _framesDrawn.
void RenderServer::OnRender(World& world) {
    _inFrame = true;
    try {
        BeginFrame();
        if (PlansEveryFrame()) {
            _plan->Build(world, *this);
            CountPlan(world);
            DrawFrame(world, *_plan, _stats);
        } else {
            // A later unplanned frame overwrites this pointer, so frames nobody asks about are
            // never planned.
            _unplannedWorld = &world;
        }
        EndFrame();
    } catch (...) {
        _inFrame = false;
        throw;
    }
    _inFrame = false;
    ++_framesDrawn;
}

void RenderServer::DrawFrame(World& /*world*/, const RenderPlan& /*plan*/, RenderStats& /*stats*/) {
}

const RenderStats& RenderServer::lastFrame() const {
    // The pointer is cleared before planning, so further calls in the same frame return the stored
    // stats without building again. The world must still exist at the first call after an
    // unplanned frame.
    if (_unplannedWorld != nullptr) {
        World& world = *_unplannedWorld;
        _unplannedWorld = nullptr;
        auto& self = const_cast<RenderServer&>(*this);
        self._plan->Build(world, self);
        self.CountPlan(world);
    }
    return _stats;
}

void RenderServer::CountPlan(World& world) {
    CountUiTextures(world);
    const auto passes = _plan->passes();
    _stats.drawCalls = _plan->drawCalls();
    // Entries are reused from frame to frame, so each field of CameraStats has to be set below or
    // it would show an older frame's value.
    _stats.cameras.resize(passes.size());
    for (size_t i = 0; i < passes.size(); ++i) {
        CameraStats& s = _stats.cameras[i];
        s.camera = passes[i].camera;
        s.name = passes[i].camera->gameObject().name();
        s.objects = MeshesIn(passes[i].opaque) + MeshesIn(passes[i].blended);
        s.shadowCasters = MeshesIn(passes[i].shadowCasters);
        s.particleEmitters = static_cast<int>(passes[i].particles.size());
    }
}

void RenderServer::CountUiTextures(World& world) {
    size_t count = 0;
    auto* ui = world.GetServer<UiServer>();
    if (ui != nullptr) {
        ui->BuildDrawList(_uiItems);
    } else {
        _uiItems.clear();
    }
    const auto passes = _plan->passes();
    for (const UiDrawItem& item : _uiItems) {
        const auto* raw = dynamic_cast<const RawImage*>(item.graphic);
        if (raw == nullptr) {
            continue;
        }
        // Existing entries are overwritten in place and new ones added only when they run out; the
        // resize after the loop drops the rest. With three entries from the last frame and one raw
        // image now, entry 0 is rewritten and the list is cut to one.
        if (_stats.uiTextures.size() <= count) {
            _stats.uiTextures.emplace_back();
        }
        UiTextureStats& s = _stats.uiTextures[count++];
        s.texture = raw->texture();
        s.screenRect = item.screenRect;
        // A pass without a target draws to the screen and cannot match.
        s.drawn = std::any_of(passes.begin(), passes.end(), [&](const CameraPass& pass) {
            return pass.target != nullptr && pass.target->name == raw->texture();
        });
    }
    _stats.uiTextures.resize(count);
}

// Both checks come before the map is touched, so a refused call leaves no half-made entry. Setting
// a name that exists changes its size and keeps its glTexture; the reference stays valid until the
// name is removed.
RenderTexture& RenderServer::SetRenderTexture(const std::string& name, WindowSize size) {
    if (name.empty()) {
        throw std::invalid_argument("A render texture needs a name");
    }
    if (size.width <= 0 || size.height <= 0) {
        throw std::invalid_argument("The render texture \"" + name + "\" cannot be " +
                                    std::to_string(size.width) + "x" + std::to_string(size.height));
    }
    RenderTexture& texture = _renderTextures[name];
    texture.name = name;
    texture.size = size;
    return texture;
}

void RenderServer::RemoveRenderTexture(std::string_view name) {
    if (auto it = _renderTextures.find(name); it != _renderTextures.end()) {
        _renderTextures.erase(it);
    }
}

const RenderTexture* RenderServer::FindRenderTexture(std::string_view name) const {
    auto it = _renderTextures.find(name);
    return it == _renderTextures.end() ? nullptr : &it->second;
}

RenderTexture* RenderServer::MutableRenderTexture(std::string_view name) {
    auto it = _renderTextures.find(name);
    return it == _renderTextures.end() ? nullptr : &it->second;
}

}  // namespace engine
