#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/autogen/Enums.h"
#include "game/economy/BuffShop.h"

namespace engine {
class TypeBuilder;
}

namespace game {

// One buff's button on the main screen: shows the buff's next level and its price (or "Max",
// or "Free" for an advertisement) and buys the level on a tap. The rules are BuffShop's; this
// copies its view onto the labels every frame. A buff type the catalogue lacks is an error
// when the button is enabled.
class BuffPresenter : public engine::Component {
public:
    using EnumBuffBuying = game::EnumBuffBuying;
    static constexpr float kBuyPauseSeconds = 0.1F;

    const game::Buff* Buff() const { return _buff; }
    EnumBuffBuying BuyingMode() const { return _buyingMode; }
    std::function<void()> BuyCallback;

    void TryBuy();
    bool IsBuying() const { return static_cast<bool>(_buyRoutine); }
    void UpdateView();
    void SetDefaultAnimation() { SetPulsing(false); }
    void SetSpecialAnimation() { SetPulsing(true); }

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

    static void Describe(engine::TypeBuilder& t);

private:
    engine::Routine BuyRoutine();
    void SetPulsing(bool pulsing);
    void RefreshCoinsCounter();
    void ShowView(const BuffView& view);

    EnumBuffType _buffType = EnumBuffType::BUFF1;
    EnumBuffBuying _buyingMode = EnumBuffBuying::COINS;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Image> _buffIcon;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _level;
    engine::Ref<engine::Text> _price;
    engine::Ref<engine::Text> _message;
    std::string _adsBackground;
    std::string _adsIcon;
    std::string _defaultBackground;
    std::string _defaultIcon;

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Animator> _animator;
    const game::Buff* _buff = nullptr;
    std::unique_ptr<BuffShop> _shop;
    engine::RoutineHandle _buyRoutine;
};

}  // namespace game
