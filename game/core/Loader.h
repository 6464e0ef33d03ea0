#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneOperation.h"
#include "game/base/Loading.h"
#include "game/base/Singleton.h"
#include "game/core/LoaderView.h"

namespace game {

// The loading scene's driver: loads the game scene beside itself, makes it active, and moves
// the bar as start-up reports its steps.
class Loader : public Singleton<Loader>, public ILoader {
public:
    static constexpr const char* kGameScene = "game";

    void OnCreate() override;
    engine::Routine Load(ILoading* target, float progress) override;
    void Close() override;

    LoaderView* view() const { return _view.get(); }

    static void Describe(engine::TypeBuilder& t) { t.Field("_view", &Loader::_view); }

private:
    engine::Routine LoadGameScene();
    void SetFill(float value);

    engine::Ref<LoaderView> _view;
};

// Stands in when the game scene was opened without the loading scene.
class NullLoader : public ILoader {
public:
    engine::Routine Load(ILoading* target, float progress) override;
    void Close() override {}
};

}  // namespace game
