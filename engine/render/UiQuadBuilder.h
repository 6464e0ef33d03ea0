#pragma once

#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/render/UiGeometry.h"
#include "engine/ui/UiServer.h"

namespace engine {

class GlyphAtlas;
class Image;
class RawImage;
class RenderServer;
class SpriteAtlas;
class Text;

// Turns the UI's draw list into one batch of quads, in draw order: images (plain, sliced by
// their sprite's border, filled by their fill settings, or fitted to the sprite's aspect) and
// text (shaped glyph by glyph from the glyph atlas, wrapped and aligned in the label's
// rectangle) and raw images (the colour texture a camera drew into a render texture, which
// starts a draw of its own in the batch when another render texture came before it). Canvas units
// become pixels by each canvas's scale factor, for sprite borders and font sizes alike. Plain code
// without a GPU, so it is what tests and benchmarks drive.
class UiQuadBuilder {
public:
    UiQuadBuilder(SpriteAtlas& sprites, GlyphAtlas& glyphs);

    // Where raw images find their render textures by name; none (the default) draws no raw
    // image. The server must outlive the builder or be replaced first.
    void UseRenderTextures(const RenderServer* server) { _renderTextures = server; }

    // out is cleared first.
    void Build(const std::vector<UiDrawItem>& items, UiBatch& out);

private:
    void AddItems(const std::vector<UiDrawItem>& items, UiBatch& out);
    void AddImage(const Image& image, const UiDrawItem& item, float scale, UiBatch& out);
    void AddText(const Text& text, const UiDrawItem& item, float scale, UiBatch& out);
    void AddRawImage(const RawImage& image, const UiDrawItem& item, UiBatch& out);

    SpriteAtlas& _sprites;
    GlyphAtlas& _glyphs;
    TextLayout _layout;
    const RenderServer* _renderTextures = nullptr;
};

}  // namespace engine
