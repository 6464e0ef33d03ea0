#pragma once

#include <string>
#include <string_view>

namespace engine {
class Component;
class ParticleEmitter;
class Transform;
}  // namespace engine

namespace game {

// Builds the effect template at path under parent, names it, and gives its particle emitter.
// A template that is missing or holds no emitter is an error naming the owner and what the
// effect is for ("footstep effect", "emoji").
engine::ParticleEmitter& InstantiateEffect(engine::Component& owner, const std::string& path,
                                           const char* name, engine::Transform& parent,
                                           std::string_view what);

}  // namespace game
