/*
 * Copies materials from a skin template onto a figure's renderers, matching them by object name.
 * Apply() does the work and lets errors through; ApplyEquipped() finds the skin in the inventory
 * and turns a failure into a log entry and false, while OnCreate() applies the component's own
 * path without catching anything.
 */
#include "game/ui/windows/market/SkinPaint.h"

#include <exception>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "game/base/Assets.h"
#include "game/util/Log.h"

namespace game {

void SkinPaint::Describe(engine::TypeBuilder& t) {
    t.Field("_skin", &SkinPaint::_skin);
}

int SkinPaint::Apply(std::string_view skinPath, engine::GameObject& figure) {
    engine::World& world = engine::World::Current();
    const engine::Template* tpl = Assets::Load<engine::Template>(skinPath);
    engine::GameObject& skin = world.GetServer<engine::Resources>()->Prototype(world, *tpl);
    std::vector<engine::MeshRenderer*> paints;
    skin.GetComponentsInChildren(paints, true);
    std::vector<engine::MeshRenderer*> parts;
    figure.GetComponentsInChildren(parts, true);
    int repainted = 0;
    // The search restarts for each part, so several parts of one name all get the material, and
    // the first paint of that name wins. With paints Body and Hat and parts Body, Body and Shoe,
    // two are repainted.
    for (engine::MeshRenderer* part : parts) {
        for (const engine::MeshRenderer* paint : paints) {
            if (paint->gameObject().name() == part->gameObject().name()) {
                part->material = paint->material;
                ++repainted;
                break;
            }
        }
    }
    return repainted;
}

bool SkinPaint::ApplyEquipped(const Inventory& inventory, engine::GameObject& figure) {
    for (const Inventory::ItemRef& item : inventory.Equipped()) {
        // Equipped items of other kinds fail the cast and are passed over; the first skin decides
        // the result, even if none of its names matched the figure.
        if (const auto* skin = dynamic_cast<const ConfSkin*>(&item->Item())) {
            // A skin that cannot be found must not keep the level from being built.
            try {
                Apply(skin->path, figure);
            } catch (const std::exception& e) {
                Log::Error("The skin \"" + skin->path + "\" cannot be worn: " + e.what());
                return false;
            }
            return true;
        }
    }
    return false;
}

void SkinPaint::OnCreate() {
    if (!_skin.empty()) {
        Apply(_skin, gameObject());
    }
}

}  // namespace game
