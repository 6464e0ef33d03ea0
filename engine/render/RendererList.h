#pragma once

#include <vector>

namespace engine {

class MeshRenderer;

// The mesh renderers of one world that are active and enabled, in the order they became so.
class RendererList {
public:
    void Add(MeshRenderer& renderer) { _renderers.push_back(&renderer); }
    void Remove(MeshRenderer& renderer);
    const std::vector<MeshRenderer*>& renderers() const { return _renderers; }

private:
    std::vector<MeshRenderer*> _renderers;
};

}  // namespace engine
