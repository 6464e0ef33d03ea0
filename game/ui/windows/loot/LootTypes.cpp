/*
 * Ties string names to C++ types in a type registry: enum values first, then the two gradient
 * structs, then the components. The function keeps no state, since everything goes into the
 * registry passed in, so it has to run before that registry is asked for these names. The strings
 * are separate from the C++ identifiers: renaming a class or an enumerator leaves its registered
 * name as it was until the literal is edited too.
 */
#include "game/ui/windows/loot/LootTypes.h"

#include "engine/resources/TypeRegistry.h"
#include "game/ui/windows/hud/AnchorToTarget.h"
#include "game/ui/windows/hud/ColorGradient.h"
#include "game/ui/windows/hud/FloatingTextUI.h"
#include "game/ui/windows/hud/ScoreMark.h"
#include "game/ui/windows/hud/ScoreProgressBar.h"
#include "game/ui/windows/loot/CoinCamera.h"
#include "game/ui/windows/loot/LootCoin.h"
#include "game/ui/windows/loot/LootSpawnTrigger.h"
#include "game/ui/windows/loot/LootSpawner.h"
#include "game/ui/windows/loot/ScreenCoins.h"

namespace game {

void RegisterLootTypes(engine::TypeRegistry& registry) {
    // A value added to LootJumpType gets no name from here until a pair is added to this list.
    registry.RegisterEnum<LootJumpType>({{"None", LootJumpType::None},
                                         {"HalfJump", LootJumpType::HalfJump},
                                         {"Jump", LootJumpType::Jump},
                                         {"JumpOnGround", LootJumpType::JumpOnGround},
                                         {"JumpSingle", LootJumpType::JumpSingle}});
    registry.RegisterEnum<LootBase::MoveTargetType>(
        {{"World", LootBase::MoveTargetType::World}, {"UI", LootBase::MoveTargetType::UI}});
    registry.RegisterEnum<LootCoin::MoveTarget>(
        {{"PLAYER", LootCoin::MoveTarget::PLAYER}, {"COUNTER", LootCoin::MoveTarget::COUNTER}});
    registry.RegisterEnum<SyncCoinsTextType>({{"ALL", SyncCoinsTextType::ALL},
                                              {"SESSION", SyncCoinsTextType::SESSION},
                                              {"SAVE", SyncCoinsTextType::SAVE}});
    // The nested Key struct is known as "ColorGradientKey", without the scope operator, so a
    // lookup by name has to use that spelling.
    registry.RegisterStruct<ColorGradient::Key>("ColorGradientKey")
        .RegisterStruct<ColorGradient>("ColorGradient");
    registry.Register<LootBase>("LootBase")
        .Register<LootCoin>("LootCoin")
        .Register<LootSpawner>("LootSpawner")
        .Register<LootSpawnTrigger>("LootSpawnTrigger")
        .Register<ScreenCoins>("ScreenCoins")
        .Register<CoinCamera>("CoinCamera")
        .Register<FloatingTextUI>("FloatingTextUI")
        .Register<ScoreMark>("ScoreMark")
        .Register<ScoreProgressBar>("ScoreProgressBar")
        .Register<AnchorToTarget>("AnchorToTarget");
}

}  // namespace game
