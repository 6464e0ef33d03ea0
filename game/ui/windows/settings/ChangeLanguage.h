#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Localization;
class TypeBuilder;
}  // namespace engine

namespace game {

// The language drop-down: its options are the enabled languages, and activeItemText and
// activeItemImg show the current language's own name and flag. It follows a language chosen
// anywhere else too (the language screen), so the row never shows a stale language.
class ChangeLanguage : public engine::Component {
public:
    engine::Ref<engine::Text> activeItemText;
    engine::Ref<engine::Image> activeItemImg;

    // Throws std::out_of_range for an index past the options.
    void OnValueChanged(int index);
    void UpdateActiveItem();

    void OnEnable() override;
    void OnStart() override { UpdateActiveItem(); }
    void OnDisable() override;

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Localization* Localization() const;
    void SelectCurrentLanguage();

    engine::Ref<engine::Dropdown> _dropdown;
    uint64_t _valueToken = 0;
    uint64_t _languageToken = 0;
};

}  // namespace game
