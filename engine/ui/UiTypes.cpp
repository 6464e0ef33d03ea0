/*
 * Fills a type registry with the UI's enumerations and components, pairing each with the text name
 * it is registered under. The components' own Describe methods supply their fields; this code
 * decides only which types are known and by what name.
 */
#include "engine/ui/UiTypes.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// The names are string literals independent of the C++ identifiers, so renaming a class or
// enumerator leaves its registered name as it was. A new enumerator has to be added to its table
// by hand.
void RegisterUiTypes(TypeRegistry& registry) {
    registry.RegisterEnum<ImageType>({{"Simple", ImageType::Simple},
                                      {"Sliced", ImageType::Sliced},
                                      {"Tiled", ImageType::Tiled},
                                      {"Filled", ImageType::Filled}});
    registry.RegisterEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                                       {"Vertical", FillMethod::Vertical},
                                       {"Radial90", FillMethod::Radial90},
                                       {"Radial180", FillMethod::Radial180},
                                       {"Radial360", FillMethod::Radial360}});
    registry.RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                       {"UpperCenter", TextAnchor::UpperCenter},
                                       {"UpperRight", TextAnchor::UpperRight},
                                       {"MiddleLeft", TextAnchor::MiddleLeft},
                                       {"MiddleCenter", TextAnchor::MiddleCenter},
                                       {"MiddleRight", TextAnchor::MiddleRight},
                                       {"LowerLeft", TextAnchor::LowerLeft},
                                       {"LowerCenter", TextAnchor::LowerCenter},
                                       {"LowerRight", TextAnchor::LowerRight}});
    // Slider's _direction field, listed in Slider::Describe, has this type.
    registry.RegisterEnum<Slider::Direction>({{"LeftToRight", Slider::Direction::LeftToRight},
                                              {"RightToLeft", Slider::Direction::RightToLeft},
                                              {"BottomToTop", Slider::Direction::BottomToTop},
                                              {"TopToBottom", Slider::Direction::TopToBottom}});
    // Selectable is not registered by itself: Button, Slider and Dropdown each include its fields
    // through their Describe. Register calls can be chained, so another component is one more
    // link.
    registry.Register<Canvas>("Canvas")
        .Register<RectTransform>("RectTransform")
        .Register<CanvasGroup>("CanvasGroup")
        .Register<Image>("Image")
        .Register<RawImage>("RawImage")
        .Register<Text>("Text")
        .Register<Button>("Button")
        .Register<Slider>("Slider")
        .Register<Dropdown>("Dropdown")
        .Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
}

}  // namespace engine
