#pragma once

#include <cstddef>
#include <unordered_map>

#include "engine/core/Object.h"

namespace engine {

class TypeRegistry;

// What a field copy needs while a subtree is copied: the registry (to copy registered structs
// field by field) and which source objects and components have a counterpart in the copy, so
// that a reference into the copied subtree can be pointed at the copy.
class CopyContext {
public:
    explicit CopyContext(const TypeRegistry& registry) : _registry(registry) {}

    const TypeRegistry& registry() const { return _registry; }

    void Reserve(size_t count) { _copies.reserve(count); }
    // copy may be none: the source lies inside the subtree but was left out (it was about to
    // be destroyed), so references to it read as none in the copy.
    void Add(const Object& source, Object* copy) { _copies.emplace(&source, copy); }

    // Where a reference to target points in the copy: its counterpart when target lies inside
    // the copied subtree, otherwise target itself. T is the target's own class or a base of
    // it; the counterpart has the same class as its source.
    template <class T>
    T* Remap(T* target) const {
        if (target == nullptr) {
            return nullptr;
        }
        auto it = _copies.find(static_cast<const Object*>(target));
        return it == _copies.end() ? target : static_cast<T*>(it->second);
    }

private:
    const TypeRegistry& _registry;
    std::unordered_map<const Object*, Object*> _copies;
};

}  // namespace engine
