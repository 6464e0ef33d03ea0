#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class TypeBuilder;
}  // namespace engine

namespace game {

// Scenery that only the eye needs (spectators by the track): its template is built under this
// object when it is created in a world that shows its presentation (one that draws pixels),
// and never in a headless one, so a headless race pays neither for building it nor for
// running it. Nothing of the race may hang
// on what it builds. An unknown template throws std::invalid_argument naming this object.
class DrawnInstance : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnCreate() override;

    // Builds the template now, drawn or not (what OnCreate does in a world that shows it);
    // the object built earlier, if any, is kept and returned.
    engine::GameObject& Build();

    // What was built, or nothing.
    engine::GameObject* instance() const { return _instance.get(); }

private:
    std::string _template;  // resource path
    engine::Ref<engine::GameObject> _instance;
};

}  // namespace game
