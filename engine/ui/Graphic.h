#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class TypeBuilder;

// Something drawn in a canvas over its object's rectangle. Raycast targets are what the
// pointer hits; a disabled graphic is neither drawn nor hit.
class Graphic : public Component {
public:
    const Color& color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }

    static void Describe(TypeBuilder& t);

protected:
    Color _color{1.0F};
    bool _raycastTarget = true;
};

enum class ImageType : uint8_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A sprite (a resource path or a name the renderer resolves; empty draws a plain rectangle of
// the colour). A Filled image shows only fillAmount (0..1) of itself, cut by fillMethod.
class Image : public Graphic {
public:
    const std::string& sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    ImageType type() const { return _type; }
    void SetType(ImageType t) { _type = t; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float v);
    int fillOrigin() const { return _fillOrigin; }
    bool fillClockwise() const { return _fillClockwise; }
    bool preserveAspect() const { return _preserveAspect; }

    static void Describe(TypeBuilder& t);

private:
    std::string _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.0F;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
};

// A render texture, by the name a camera's targetTexture draws into, shown over the
// rectangle and tinted by the colour. The texture's picture is stretched over the rectangle
// unless preserveAspect, which fits the largest rectangle of the texture's aspect inside it,
// centred. Until a camera has drawn the texture (always, on a back end that draws no pixels)
// nothing is drawn, so whatever lies behind shows through.
class RawImage : public Graphic {
public:
    const std::string& texture() const { return _texture; }
    void SetTexture(std::string name) { _texture = std::move(name); }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool v) { _preserveAspect = v; }

    static void Describe(TypeBuilder& t);

private:
    std::string _texture;
    bool _preserveAspect = false;
};

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A label. The font is a resource path (empty: the renderer's default font).
class Text : public Graphic {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    const std::string& font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }

    static void Describe(TypeBuilder& t);

private:
    std::string _text;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    std::string _font;
};

}  // namespace engine
