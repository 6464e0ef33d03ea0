/*
 * One call fills the registry with the action names, one plain struct and the race's components,
 * each under a string name. RaceDriver, RaceFinishLine and RaceAutopilot are not in the list, so
 * this call alone doesn't make them known.
 */
#include "game/race/RaceTypes.h"

#include "engine/resources/TypeRegistry.h"
#include "game/race/BoneMerge.h"
#include "game/race/Character.h"
#include "game/race/CharacterAutoSwitch.h"
#include "game/race/CharacterDesign.h"
#include "game/race/CharacterFootsteps.h"
#include "game/race/CharacterFx.h"
#include "game/race/CharacterMovement.h"
#include "game/race/CharacterScore.h"
#include "game/race/CharacterView.h"
#include "game/race/DrawnInstance.h"
#include "game/race/DudeTrigger.h"
#include "game/race/DudeView.h"
#include "game/race/Fan.h"
#include "game/race/FeedbackPlayer.h"
#include "game/race/PathFollower.h"
#include "game/race/Ragdoll.h"
#include "game/race/ReprojectOnSpline.h"
#include "game/race/ScoreArc.h"
#include "game/race/ScoreItem.h"
#include "game/race/SkyboxMaterialLerp.h"
#include "game/race/SplineMorphing.h"

namespace game {

void RegisterRaceTypes(engine::TypeRegistry& registry) {
    // The strings are separate from the enumerators: renaming an enumerator leaves the registered
    // name as it was, and a new action needs its own pair here.
    registry.RegisterEnum<CharacterAction>({{"Running", CharacterAction::Running},
                                            {"Swimming", CharacterAction::Swimming},
                                            {"Flying", CharacterAction::Flying}});
    // SkyMaterial is registered as a struct, apart from the components below.
    registry.RegisterStruct<SkyMaterial>("SkyMaterial");
    // Each name repeats its class name by hand, so the two must be kept in step. ScoreArc is
    // entered beside its base ScoreItem and brings the base's fields along through its own
    // Describe.
    registry.Register<Character>("Character")
        .Register<CharacterMovement>("CharacterMovement")
        .Register<CharacterScore>("CharacterScore")
        .Register<CharacterView>("CharacterView")
        .Register<CharacterDesign>("CharacterDesign")
        .Register<CharacterFootsteps>("CharacterFootsteps")
        .Register<CharacterFx>("CharacterFx")
        .Register<FeedbackPlayer>("FeedbackPlayer")
        .Register<DudeView>("DudeView")
        .Register<DudeTrigger>("DudeTrigger")
        .Register<DrawnInstance>("DrawnInstance")
        .Register<BoneMerge>("BoneMerge")
        .Register<Ragdoll>("Ragdoll")
        .Register<SkyboxMaterialLerp>("SkyboxMaterialLerp")
        .Register<CharacterAutoSwitch>("CharacterAutoSwitch")
        .Register<Fan>("Fan")
        .Register<ScoreItem>("ScoreItem")
        .Register<ScoreArc>("ScoreArc")
        .Register<PathFollower>("PathFollower")
        .Register<SplineMorphing>("SplineMorphing")
        .Register<ReprojectOnSpline>("ReprojectOnSpline");
}

}  // namespace game
