#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ScratchPool.h"

namespace engine {

class Collider;
class GameObject;

namespace physics_detail {

// The collider pairs that overlap with a trigger, step by step, and the enter and exit
// messages their changes produce. Storage is kept between steps, so a step allocates nothing
// once the sets have reached their working size.
class TriggerTracker {
public:
    TriggerTracker() {
        // Room for a busy level from the start, so the first overlaps allocate nothing either.
        _current.reserve(kReserved);
        _previous.reserve(kReserved);
        _events.reserve(kReserved);
        _gone.Reserve(kReserved);
    }

    // Starts collecting this step's overlapping pairs.
    void BeginStep() { _current.clear(); }
    void Add(Collider& a, Collider& b);
    // Compares this step's pairs with the last and delivers exits, then enters.
    void Commit();
    // Forgets every pair of collider, which has just left the simulation; with notify, both
    // sides hear an exit (bodyObject: the object of the body it moved with, if any).
    void RemoveCollider(Collider& collider, GameObject* bodyObject, bool notify);
    size_t pairCount() const { return _previous.size(); }

private:
    static constexpr size_t kReserved = 64;

    struct Pair {
        uint64_t idA = 0;
        uint64_t idB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
        bool operator==(const Pair& o) const { return idA == o.idA && idB == o.idB; }
    };
    struct Event {
        Ref<Collider> a;
        Ref<Collider> b;
        bool enter = false;
    };

    static void Deliver(Collider& self, GameObject* selfBody, Collider& other, bool enter);
    static GameObject* BodyObjectOf(const Collider& collider);

    std::vector<Pair> _current;
    std::vector<Pair> _previous;  // the pairs as of the last step, sorted
    std::vector<Event> _events;
    ScratchPool<Event> _gone;  // the exits of the collider RemoveCollider is taking out
};

}  // namespace physics_detail
}  // namespace engine
