#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class TypeBuilder;
}

namespace game {

class LootCoin;

// A cloud of coins in front of the main camera that fly, one after another, into the coin
// counter (after a reward). Each is worth its own amount and shows the saved count on
// arrival.
class ScreenCoins : public engine::Component {
public:
    static constexpr const char* kCoinTemplate = "UI/Coin";

    static void Describe(engine::TypeBuilder& t);

    // count coins from "UI/Coin", gathering into a cloud over half a second. A missing
    // template raises NullReferenceError "Asset is null, it cant be instantiated".
    void Init(int count);
    // Sends the coins to the counter in order, one to four frames apart.
    engine::Routine MoveCoins();
    void TestInit() { Init(15); }
    engine::RoutineHandle TestMoveCoins() { return StartRoutine(MoveCoins()); }

    void OnDisable() override;

    const std::vector<engine::Ref<LootCoin>>& coins() const { return _coins; }

private:
    std::vector<engine::Ref<LootCoin>> _coins;
};

}  // namespace game
