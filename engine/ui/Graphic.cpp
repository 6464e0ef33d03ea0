/*
 * Registers the fields of the drawable components under the names templates use, and keeps the
 * image fill within range when it is set from code.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/resources/TypeRegistry.h"

namespace engine {

void Graphic::Describe(TypeBuilder& t) {
    t.Field("_color", &Graphic::_color).Field("_raycastTarget", &Graphic::_raycastTarget);
}

// Out-of-range values are pulled to the nearest end, so 1.3 is stored as 1.
void Image::SetFillAmount(float v) {
    _fillAmount = std::clamp(v, 0.0F, 1.0F);
}

void Image::Describe(TypeBuilder& t) {
    // The base fields go into the same builder first; without this call an image would not
    // register its colour or raycast flag.
    Graphic::Describe(t);
    t.Field("_sprite", &Image::_sprite)
        .Field("_type", &Image::_type)
        .Field("_fillMethod", &Image::_fillMethod)
        .Field("_fillAmount", &Image::_fillAmount)
        .Field("_fillOrigin", &Image::_fillOrigin)
        .Field("_fillClockwise", &Image::_fillClockwise)
        .Field("_preserveAspect", &Image::_preserveAspect);
}

void RawImage::Describe(TypeBuilder& t) {
    Graphic::Describe(t);
    t.Field("_texture", &RawImage::_texture).Field("_preserveAspect", &RawImage::_preserveAspect);
}

void Text::Describe(TypeBuilder& t) {
    Graphic::Describe(t);
    t.Field("_text", &Text::_text)
        .Field("_fontSize", &Text::_fontSize)
        .Field("_alignment", &Text::_alignment)
        .Field("_font", &Text::_font);
}

}  // namespace engine
