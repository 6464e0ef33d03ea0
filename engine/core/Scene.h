/*
 * Owns a scene's root objects through unique_ptr, in sibling order, and hands them out read-only,
 * while World as a friend marks the scene loaded.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name and the root objects it owns.
class Scene {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    // Defined in the .cpp, where GameObject is complete: unique_ptr needs the full type to delete
    // the roots.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    bool isLoaded() const { return _loaded; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }
    GameObject* FindRoot(std::string_view name) const;

private:
    friend class World;
    friend class Transform;

    std::string _name;
    int _buildIndex;
    bool _loaded = false;
    bool _unloading = false;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace engine
