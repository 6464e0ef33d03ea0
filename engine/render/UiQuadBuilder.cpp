/*
 * Converts the UI's draw items, in the order given, into one batch of quads. Build runs AddItems
 * over the list, which hands each image, text or raw image to its own method; these look up the
 * sprite, font face or render texture and skip what would not be visible. Texture coordinates
 * depend on the current size of the atlases, so Build compares their generations before and after
 * and repeats the pass if one changed.
 */
#include "engine/render/UiQuadBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// The largest rectangle of the sprite's aspect that fits rect, centred in it.
Rect FitAspect(const Rect& rect, float spriteW, float spriteH) {
    // Without a positive size on both sides there is no aspect to keep, and the divisions below
    // could divide by zero.
    if (spriteW <= 0.0F || spriteH <= 0.0F || rect.width <= 0.0F || rect.height <= 0.0F) {
        return rect;
    }
    const float aspect = spriteW / spriteH;
    // Full width is tried first, then full height if that is too tall. In a 100 by 100 rectangle a
    // 200 by 100 sprite becomes 100 by 50, and a 100 by 200 one 50 by 100.
    float w = rect.width;
    float h = w / aspect;
    if (h > rect.height) {
        h = rect.height;
        w = h * aspect;
    }
    return {rect.x + (rect.width - w) * 0.5F, rect.y + (rect.height - h) * 0.5F, w, h};
}

}  // namespace

UiQuadBuilder::UiQuadBuilder(SpriteAtlas& sprites, GlyphAtlas& glyphs)
    : _sprites(sprites), _glyphs(glyphs) {}

void UiQuadBuilder::Build(const std::vector<UiDrawItem>& items, UiBatch& out) {
    const int spriteGeneration = _sprites.image().generation();
    const int glyphGeneration = _glyphs.image().generation();
    AddItems(items, out);
    // An atlas that grew while new sprites or glyphs went in changed the texture coordinates of
    // what was added before; everything is in it now, so a second pass settles them.
    if (_sprites.image().generation() != spriteGeneration ||
        _glyphs.image().generation() != glyphGeneration) {
        AddItems(items, out);
    }
}

void UiQuadBuilder::AddItems(const std::vector<UiDrawItem>& items, UiBatch& out) {
    // Clearing here makes a second pass replace the first one's quads instead of adding to them.
    out.Clear();
    for (const UiDrawItem& item : items) {
        const float scale = item.canvas != nullptr ? item.canvas->scaleFactor() : 1.0F;
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            AddImage(*image, item, scale, out);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            AddText(*text, item, scale, out);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
            AddRawImage(*raw, item, out);
        }
    }
}

void UiQuadBuilder::AddImage(const Image& image, const UiDrawItem& item, float scale,
                             UiBatch& out) {
    Rect rect = item.screenRect;
    if (rect.width <= 0.0F || rect.height <= 0.0F || item.color.a <= 0.0F) {
        return;
    }
    // Without a sprite the texture stays None and the image is drawn as a plain coloured
    // rectangle.
    const Sprite* sprite = image.sprite().empty() ? nullptr : _sprites.Find(image.sprite());
    UvRect uv;
    UiTexture texture = UiTexture::None;
    if (sprite != nullptr) {
        uv = UvOf(sprite->region, _sprites.image());
        texture = UiTexture::Sprite;
    }
    const bool sliced = image.type() == ImageType::Sliced || image.type() == ImageType::Tiled;
    if (sliced && sprite != nullptr && !sprite->border.Empty()) {
        const auto w = static_cast<float>(sprite->region.width);
        const auto h = static_cast<float>(sprite->region.height);
        const Borders& b = sprite->border;
        // Borders are in sprite pixels, so they are scaled for the screen and divided by the
        // region's size for the texture. A border of 8 on a sprite 32 wide at scale 2 is 16 screen
        // pixels and 0.25 of the region.
        const Borders screen{b.left * scale, b.bottom * scale, b.right * scale, b.top * scale};
        const Borders fractions{b.left / w, b.bottom / h, b.right / w, b.top / h};
        for (const SliceCell& cell : NineSlice(rect, uv, screen, fractions)) {
            // A side without a border, or corners that use up the rectangle, leave cells with no
            // area.
            if (cell.rect.width > 0.0F && cell.rect.height > 0.0F) {
                out.AddRect(cell.rect, cell.uv, item.color, texture);
            }
        }
        return;
    }
    // Sliced images with a border have returned by now, so aspect fitting does not apply to them.
    // A filled image is fitted first, so its amount is a share of the fitted rectangle.
    if (image.preserveAspect() && sprite != nullptr) {
        rect = FitAspect(rect, static_cast<float>(sprite->region.width),
                         static_cast<float>(sprite->region.height));
    }
    if (image.type() == ImageType::Filled) {
        AddFilledRect(
            out, rect, uv, item.color, texture,
            {image.fillMethod(), image.fillAmount(), image.fillOrigin(), image.fillClockwise()});
        return;
    }
    out.AddRect(rect, uv, item.color, texture);
}

void UiQuadBuilder::AddRawImage(const RawImage& image, const UiDrawItem& item, UiBatch& out) {
    Rect rect = item.screenRect;
    if (_renderTextures == nullptr || rect.width <= 0.0F || rect.height <= 0.0F ||
        item.color.a <= 0.0F || image.texture().empty()) {
        return;
    }
    const RenderTexture* texture = _renderTextures->FindRenderTexture(image.texture());
    // Name 0 means no texture in a draw.
    if (texture == nullptr || texture->glTexture == 0) {
        return;
    }
    if (image.preserveAspect()) {
        rect = FitAspect(rect, static_cast<float>(texture->size.width),
                         static_cast<float>(texture->size.height));
    }
    // Has to come before AddRect, so that the quad falls into the draw that carries this texture.
    // It follows the early returns, so a skipped image does not split the batch.
    out.UseRenderTexture(texture->glTexture);
    // A texture drawn into has its first row at the bottom, as the UI's pixels do.
    out.AddRect(rect, UvRect{}, item.color, UiTexture::Render);
}

void UiQuadBuilder::AddText(const Text& text, const UiDrawItem& item, float scale, UiBatch& out) {
    // Height is not tested, because the layout keeps lines that overflow it; the width decides
    // where lines break.
    if (text.text().empty() || item.color.a <= 0.0F || item.screenRect.width <= 0.0F) {
        return;
    }
    // The face is chosen at the final screen size, not scaled afterwards: size 14 at scale 1.5
    // asks for 21 pixels. A size that rounds to 0 is raised to 1.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * scale)));
    FontFace* face = _glyphs.Face(text.font(), pixelSize);
    if (face == nullptr) {
        return;
    }
    _layout.Emit(text.text(), *face, _glyphs, item.screenRect, text.alignment(), item.color, out);
}

}  // namespace engine
