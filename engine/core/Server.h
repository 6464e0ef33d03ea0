#pragma once

namespace engine {

class World;

// Where a server's hooks run among the other servers' within each step of the frame, lowest
// first. Fixed here rather than by the order servers were added, so every world (the game, a
// headless race, a test) runs them alike: late tweens move rects before the UI lays them out.
enum class ServerStage : int {
    Services = 0,  // resources and other long-lived services without frame work
    Physics = 100,
    Tweens = 200,
    Ui = 300,
    Audio = 400,
    Haptics = 500,
    Render = 900,
};

// A service that plugs into the frame loop (physics, tweens, UI input, rendering, audio).
// Each hook is called once per frame in the world's frame order, servers ordered by stage; a
// server overrides the hooks it needs. Servers also serve as the world's long-lived services.
//
// A server with swappable back ends names its interface with a public alias
//   using ServerInterface = RenderServer;
// in the interface class, so any back end added to a world is found as that interface.
class Server {
public:
    virtual ~Server() = default;
    virtual ServerStage stage() const = 0;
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
