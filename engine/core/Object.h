#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// The liveness record a Ref<T> watches: the object clears `alive` when it goes away, and every
// handle taken from it reads as none from then on.
struct Anchor {
    bool alive = true;
};

// Base of everything a scene owns (game objects and components). Not copyable: handles and the
// scene tree point at it.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t instanceId() const { return _instanceId; }
    const std::shared_ptr<Anchor>& anchor() const { return _anchor; }

private:
    std::shared_ptr<Anchor> _anchor;
    uint64_t _instanceId;
};

}  // namespace engine
