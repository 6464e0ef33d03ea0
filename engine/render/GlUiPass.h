#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderServer.h"
#include "engine/render/UiGeometry.h"
#include "engine/ui/UiServer.h"

namespace engine {

class GlyphAtlas;
class SpriteAtlas;
class UiQuadBuilder;
class World;

// Draws a world's UI over the frame in the current OpenGL 3.3 core context: the frame's UI draw
// list becomes one batch of quads (UiQuadBuilder) drawn with one call, sprites and glyphs from
// two atlas textures that are updated where they changed; each further render texture a raw
// image shows (found through the world's RenderServer) costs one more call. Everything is made on
// the first draw and reused: a steady frame allocates nothing. Sprites and fonts come from the
// world's resources.
class GlUiPass {
public:
    GlUiPass();
    // The GL objects must be gone before the context: call Release while it is current.
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // Draws the UI's draw list of this frame over whatever the frame holds, into a viewport of
    // size pixels.
    void Draw(World& world, const std::vector<UiDrawItem>& items, WindowSize size);
    void Release();

    // What the last Draw drew.
    const UiBatch& batch() const { return _batch; }

private:
    void Start(World& world);
    void UploadAtlases();
    void UploadBatch();
    void DrawBatch();

    std::unique_ptr<SpriteAtlas> _sprites;
    std::unique_ptr<GlyphAtlas> _glyphs;
    std::unique_ptr<UiQuadBuilder> _builder;
    UiBatch _batch;

    uint32_t _program = 0;
    uint32_t _vao = 0;
    uint32_t _vbo = 0;
    uint32_t _ebo = 0;
    uint32_t _spriteTexture = 0;
    uint32_t _glyphTexture = 0;
    int _spriteGeneration = -1;
    int _glyphGeneration = -1;
    size_t _vboBytes = 0;
    size_t _eboBytes = 0;
    int _screenUniform = -1;
    bool _failed = false;
};

}  // namespace engine
