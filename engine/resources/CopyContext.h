#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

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

    void Clear() {
        _copies.clear();
        _sorted = true;
    }
    void Reserve(size_t count) { _copies.reserve(count); }
    // copy may be none: the source lies inside the subtree but was left out (it was about to
    // be destroyed), so references to it read as none in the copy.
    void Add(const Object& source, Object* copy) {
        _copies.emplace_back(&source, copy);
        _sorted = false;
    }
    // Called once every counterpart is known and before any Remap. A sorted list: a subtree
    // has tens of entries, and a hash map would allocate one node per entry.
    void Seal() {
        std::sort(_copies.begin(), _copies.end(), Before);
        _sorted = true;
    }

    // Where a reference to target points in the copy: its counterpart when target lies inside
    // the copied subtree, otherwise target itself. T is the target's own class or a base of
    // it; the counterpart has the same class as its source.
    template <class T>
    T* Remap(T* target) const {
        if (target == nullptr) {
            return nullptr;
        }
        assert(_sorted && "CopyContext::Seal comes before the first Remap");
        const Object* key = target;
        auto it = std::lower_bound(_copies.begin(), _copies.end(), Entry{key, nullptr}, Before);
        return it == _copies.end() || it->first != key ? target : static_cast<T*>(it->second);
    }

private:
    using Entry = std::pair<const Object*, Object*>;
    static bool Before(const Entry& a, const Entry& b) { return std::less<>{}(a.first, b.first); }

    const TypeRegistry& _registry;
    std::vector<Entry> _copies;
    bool _sorted = true;
};

}  // namespace engine
