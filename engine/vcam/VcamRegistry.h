#pragma once

#include <algorithm>
#include <vector>

namespace engine {

class ShakeFeedback;
class VirtualCamera;
class World;

// The enabled virtual cameras and shakes of one world, in the order they were enabled, so a
// brain finds them without searching the scene every frame. Kept in World::Local: a second
// world never sees the first one's cameras.
struct VcamRegistry {
    std::vector<VirtualCamera*> cameras;
    std::vector<ShakeFeedback*> shakes;

    static VcamRegistry& Of(World& world);

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        Remove(list, item);
        list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

}  // namespace engine
