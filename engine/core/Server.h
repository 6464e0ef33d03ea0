#pragma once

namespace engine {

class World;

// A service that plugs into the frame loop (physics, tweens, UI input, rendering, audio).
// Each stage is called once per frame in the world's frame order; a server overrides the
// stages it needs. Servers also serve as the world's long-lived services (resources, ...).
class Server {
public:
    virtual ~Server() = default;
    virtual void OnInput(World& /*world*/) {}
    // After the components' OnFixedUpdate of each fixed step: the physics step and triggers.
    virtual void OnFixedStep(World& /*world*/) {}
    // After routines resumed: tweens.
    virtual void OnUpdate(World& /*world*/) {}
    // After the components' OnLateUpdate: late tweens, UI layout.
    virtual void OnLateUpdate(World& /*world*/) {}
    virtual void OnRender(World& /*world*/) {}
};

}  // namespace engine
