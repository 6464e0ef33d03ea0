#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/persist/Inventory.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// Dresses a figure in a skin. A skin is a template (the ConfSkin's path) whose objects carry
// MeshRenderers; every renderer of the figure on an object of the same name as one of them
// takes its material. Figures built from the same part names (the racer's outfits, the
// market's preview figures) thus wear the same skin, and parts a skin does not name keep
// their look. On a template, the component dresses its own object when it is made.
class SkinPaint : public engine::Component {
public:
    // A missing skin template raises NullResourcesLoadException. The number of renderers
    // repainted.
    static int Apply(std::string_view skinPath, engine::GameObject& figure);
    // The skin the inventory has equipped, if any, on figure; false when none is, or when its
    // template is missing (logged: the racer keeps its own look).
    static bool ApplyEquipped(const Inventory& inventory, engine::GameObject& figure);

    void OnCreate() override;

    static void Describe(engine::TypeBuilder& t);

private:
    std::string _skin;
};

}  // namespace game
