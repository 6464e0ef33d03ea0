#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/ui/Window.h"
#include "game/ui/windows/settings/LanguageItem.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// The language screen ("UI/Windows/LanguageWindow"), opened from the settings: one entry per
// enabled language, made from the template's inactive entry and stacked downwards by
// _itemSpacing. Pressing an entry makes its language the current one, which every open
// screen follows at once, and closes the screen.
class LanguageWindow final : public ParameterlessWindow {
public:
    void Choose(const std::string& language);
    const std::vector<engine::Ref<LanguageItem>>& Items() const { return _items; }

    int ZOrder() const override { return -7; }
    void OnInit() override;

    static void Describe(engine::TypeBuilder& t);

private:
    void AddItem(const std::string& language, int position);

    engine::Ref<engine::Button> _closeButton;
    engine::Ref<LanguageItem> _itemTemplate;
    float _itemSpacing = 150.0F;
    std::vector<engine::Ref<LanguageItem>> _items;
};

}  // namespace game
