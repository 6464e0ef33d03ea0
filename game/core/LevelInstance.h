#pragma once

namespace engine {
class GameObject;
class Template;
class Transform;
class World;
}  // namespace engine

namespace game {

// A live level from its template, as the game and a headless race both build it: a copy of the
// template's prototype, which the world builds once and keeps, so a level played again (or raced
// again and again) is copied rather than read from its template each time. Under parent, or as
// a root of the active scene. Throws std::logic_error when the world has no resources server,
// engine::TemplateError when the template cannot be built.
engine::GameObject& BuildLevelInstance(engine::World& world, const engine::Template& level,
                                       engine::Transform* parent = nullptr);

}  // namespace game
