#pragma once

namespace engine {

class TypeRegistry;

// Registers the canvas, rectangle, graphic and widget components and their enumerations:
// "Canvas", "RectTransform", "CanvasGroup", "Image", "Text", "Button", "Slider", "Dropdown",
// "HorizontalLayoutGroup".
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
