#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Reusable vectors for walks that may re-enter themselves (a callback that destroys another
// object while the world is destroying the first): each level of nesting borrows a vector of
// its own, which keeps its capacity for the next walk, so steady frames allocate nothing.
template <class T>
class ScratchPool {
public:
    class Lease {
    public:
        explicit Lease(ScratchPool& pool) : _pool(pool), _items(pool.Take()) {}
        ~Lease() {
            _items.clear();
            --_pool._depth;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& operator*() const { return _items; }
        std::vector<T>* operator->() const { return &_items; }

    private:
        ScratchPool& _pool;
        std::vector<T>& _items;
    };

    Lease Borrow() { return Lease(*this); }
    // Room in the outermost walk's vector from the start, so its first use allocates nothing.
    void Reserve(size_t capacity) {
        if (_buffers.empty()) {
            _buffers.push_back(std::make_unique<std::vector<T>>());
        }
        _buffers.front()->reserve(capacity);
    }

private:
    std::vector<T>& Take() {
        if (_depth == _buffers.size()) {
            _buffers.push_back(std::make_unique<std::vector<T>>());
        }
        return *_buffers[_depth++];
    }

    std::vector<std::unique_ptr<std::vector<T>>> _buffers;  // stable while deeper levels grow
    size_t _depth = 0;
};

}  // namespace engine
