#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/MissingReferenceError.h"
#include "engine/core/Object.h"

namespace engine {

// A weak handle to a scene object or component. It never keeps the object alive and reads as
// none once the object has been destroyed, so "missing or destroyed" is one check: get() and
// the bool test ask it; -> and * assume the object is there and raise MissingReferenceError
// when it is not, so a missing object is a logged error instead of a crash.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a pointer
    Ref(T* target) {        // NOLINT(google-explicit-constructor)
        if (target != nullptr) {
            _anchor = target->anchor();
            _target = target;
        }
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)

    T* get() const { return (_anchor && _anchor->alive) ? _target : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* target = get();
        if (target == nullptr) [[unlikely]] {
            ThrowMissingReference(typeid(T), _anchor != nullptr);
        }
        return *target;
    }

    void reset() {
        _anchor.reset();
        _target = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    std::shared_ptr<Anchor> _anchor;
    T* _target = nullptr;
};

}  // namespace engine
