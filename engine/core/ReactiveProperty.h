#pragma once

#include <functional>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

// A value that tells its subscribers when it changes. A subscriber hears the current value at
// once when it attaches, then every change; setting the value it already has says nothing.
// Subscriptions end the way Event's do: with an owner object, a scoped Subscription or a token.
// A subscriber that sets the value while it is told starts a new round of telling at once;
// those after it then hear the newer value before the older one. Main thread only, like the
// events it is made of.
template <class T>
class ReactiveProperty {
public:
    using Callback = std::function<void(const T&)>;
    using Token = typename Event<const T&>::Token;

    ReactiveProperty() = default;
    explicit ReactiveProperty(T value) : _value(std::move(value)) {}
    // Subscribers belong to one property; copying it would copy who listens to what.
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return _value; }
    operator const T&() const { return _value; }  // NOLINT(google-explicit-constructor)

    // Raises the change when value differs from the current one.
    void SetValue(T value) {
        if (value == _value) {
            return;
        }
        _value = std::move(value);
        // A copy: a subscriber may set the value again while it is being told.
        const T told = _value;
        _changed.Raise(told);
    }
    ReactiveProperty& operator=(T value) {
        SetValue(std::move(value));
        return *this;
    }

    Token Subscribe(Callback callback) {
        callback(_value);
        return _changed.Subscribe(std::move(callback));
    }
    Token Subscribe(const Object& owner, Callback callback) {
        callback(_value);
        return _changed.Subscribe(owner, std::move(callback));
    }
    Subscription SubscribeScoped(Callback callback) {
        callback(_value);
        return _changed.SubscribeScoped(std::move(callback));
    }
    bool Unsubscribe(Token token) { return _changed.Unsubscribe(token); }
    size_t SubscriberCount() const { return _changed.Count(); }

private:
    T _value{};
    Event<const T&> _changed;
};

}  // namespace engine
