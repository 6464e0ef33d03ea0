#include "engine/physics/TriggerTracker.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/EngineLog.h"

namespace engine::physics_detail {

namespace {

void Call(Component& component, Collider& other, bool enter) {
    // Same policy as every engine callback: log what escapes and go on with the next one.
    try {
        if (enter) {
            component.OnTriggerEnter(other);
        } else {
            component.OnTriggerExit(other);
        }
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("Exception in ") +
                         (enter ? "OnTriggerEnter" : "OnTriggerExit") + " of " + component.name() +
                         ": " + e.what());
    } catch (...) {
        EngineLog::Error(std::string("Unknown exception in ") +
                         (enter ? "OnTriggerEnter" : "OnTriggerExit"));
    }
}

// live() says whether the message still stands; it is asked before every component.
template <class Live>
void CallObject(GameObject& object, Collider& other, bool enter, const Live& live) {
    // By index: a callback may add components.
    for (size_t i = 0; i < object.components().size(); ++i) {
        if (!live()) {
            return;
        }
        Component* c = object.components()[i].get();
        if (c != nullptr && c->isActiveAndEnabled()) {
            Call(*c, other, enter);
        }
    }
}

}  // namespace

void TriggerTracker::Add(Collider& a, Collider& b) {
    Pair p{a.instanceId(), b.instanceId(), &a, &b};
    if (p.idB < p.idA) {
        std::swap(p.idA, p.idB);
        std::swap(p.a, p.b);
    }
    _current.push_back(p);
}

GameObject* TriggerTracker::BodyObjectOf(const Collider& collider) {
    const ColliderRecord* rec = collider._record;
    return rec != nullptr && rec->body != nullptr ? &rec->body->rigidbody->gameObject() : nullptr;
}

void TriggerTracker::Deliver(Collider& self, GameObject* selfBody, Collider& other, bool enter) {
    // An enter stops as soon as either collider leaves the simulation: its exit has gone out
    // by then, and an enter after it would leave the listener believing the pair overlaps.
    auto live = [&] { return !enter || (self._record != nullptr && other._record != nullptr); };
    GameObject& own = self.gameObject();
    CallObject(own, other, enter, live);
    if (selfBody != nullptr && selfBody != &own) {
        CallObject(*selfBody, other, enter, live);
    }
}

void TriggerTracker::Commit() {
    std::sort(_current.begin(), _current.end());
    _current.erase(std::unique(_current.begin(), _current.end()), _current.end());

    _events.clear();
    // Exits: last step's pairs that are gone.
    auto cur = _current.begin();
    for (const Pair& p : _previous) {
        while (cur != _current.end() && *cur < p) {
            ++cur;
        }
        if (cur == _current.end() || !(*cur == p)) {
            _events.push_back(Event{Ref<Collider>(p.a), Ref<Collider>(p.b), false});
        }
    }
    // Enters: this step's pairs that are new.
    auto prev = _previous.begin();
    for (const Pair& p : _current) {
        while (prev != _previous.end() && *prev < p) {
            ++prev;
        }
        if (prev == _previous.end() || !(*prev == p)) {
            _events.push_back(Event{Ref<Collider>(p.a), Ref<Collider>(p.b), true});
        }
    }
    _previous.swap(_current);
    _current.clear();

    for (size_t i = 0; i < _events.size(); ++i) {
        const Event& e = _events[i];
        const bool enter = e.enter;
        // A collider that left physics during an earlier message already sent its exit.
        auto live = [&] {
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            return a != nullptr && b != nullptr &&
                   (!enter || (a->_record != nullptr && b->_record != nullptr));
        };
        if (live()) {
            Deliver(*e.a, BodyObjectOf(*e.a), *e.b, enter);
        }
        if (live()) {
            Deliver(*e.b, BodyObjectOf(*e.b), *e.a, enter);
        }
    }
    _events.clear();
}

void TriggerTracker::RemoveCollider(Collider& collider, GameObject* bodyObject, bool notify) {
    // An exit callback that removes another collider meanwhile borrows a list of its own.
    auto gone = _gone.Borrow();
    auto it = std::remove_if(_previous.begin(), _previous.end(), [&](const Pair& p) {
        if (p.a != &collider && p.b != &collider) {
            return false;
        }
        if (notify) {
            gone->push_back(Event{Ref<Collider>(p.a), Ref<Collider>(p.b), false});
        }
        return true;
    });
    _previous.erase(it, _previous.end());
    auto bodyOf = [&](Collider& c) { return &c == &collider ? bodyObject : BodyObjectOf(c); };
    for (const Event& e : *gone) {
        if (e.a && e.b) {
            Deliver(*e.a, bodyOf(*e.a), *e.b, false);
        }
        if (e.a && e.b) {
            Deliver(*e.b, bodyOf(*e.b), *e.a, false);
        }
    }
}

}  // namespace engine::physics_detail
