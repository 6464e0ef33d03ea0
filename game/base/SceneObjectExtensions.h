/*
 * Stateless helpers that forward to one scene object: component lookup, reparenting, a layer test
 * and visibility.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"

namespace game {

// Small operations on scene objects used by the window and market screens.
class SceneObjectExtensions {
public:
    template <class T>
    static T& GetOrCreate(engine::GameObject& obj) {
        if (T* existing = obj.GetComponent<T>()) {
            return *existing;
        }
        return obj.AddComponent<T>();
    }

    static void SetParent(engine::GameObject& obj, engine::GameObject* parent, bool worldPosStays) {
        // A null parent is passed on as a null transform instead of being dereferenced.
        obj.transform().SetParent(parent != nullptr ? &parent->transform() : nullptr,
                                  worldPosStays);
    }

    static bool CompareLayers(const engine::GameObject& obj, engine::LayerMask mask) {
        // The remainder keeps a nonnegative layer within 0..31: 8 stays 8, and 40 is tested as 8.
        return mask.Contains(obj.layer() % 32);
    }

    static void Show(engine::GameObject& obj) { obj.SetActive(true); }
    static void Hide(engine::GameObject& obj) { obj.SetActive(false); }
};

}  // namespace game
