/*
 * Looks the term up anew on each call, so a string fetched earlier does not follow a later
 * language change.
 */
#include "game/ui/windows/rewards/RewardTexts.h"

#include "engine/core/World.h"
#include "engine/l10n/Localization.h"

namespace game {

std::string RewardText(std::string_view term) {
    auto* l10n = engine::World::Current().GetServer<engine::Localization>();
    if (l10n == nullptr) {
        return std::string(term);
    }
    return l10n->TryGetTranslation(term).value_or(std::string(term));
}

}  // namespace game
