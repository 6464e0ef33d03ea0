#pragma once

#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/render/UiGeometry.h"
#include "engine/ui/UiServer.h"

namespace engine {

class GlyphAtlas;
class Image;
class SpriteAtlas;
class Text;

// Turns the UI's draw list into one batch of quads, in draw order: images (plain, sliced by
// their sprite's border, filled by their fill settings, or fitted to the sprite's aspect) and
// text (shaped glyph by glyph from the glyph atlas, wrapped and aligned in the label's
// rectangle). Canvas units become pixels by each canvas's scale factor, for sprite borders
// and font sizes alike. Plain code without a GPU, so it is what tests and benchmarks drive.
class UiQuadBuilder {
public:
    UiQuadBuilder(SpriteAtlas& sprites, GlyphAtlas& glyphs);

    // out is cleared first.
    void Build(const std::vector<UiDrawItem>& items, UiBatch& out);

private:
    void AddItems(const std::vector<UiDrawItem>& items, UiBatch& out);
    void AddImage(const Image& image, const UiDrawItem& item, float scale, UiBatch& out);
    void AddText(const Text& text, const UiDrawItem& item, float scale, UiBatch& out);

    SpriteAtlas& _sprites;
    GlyphAtlas& _glyphs;
    TextLayout _layout;
};

}  // namespace engine
