#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// One subscription that ends when this goes out of scope (or at Unsubscribe()), for
// subscribers that are not scene objects: a routine's frame, a test, a plain owner. Movable;
// safe to outlive its event.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept
        : _list(std::move(other._list)),
          _remove(std::exchange(other._remove, nullptr)),
          _token(std::exchange(other._token, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Unsubscribe();
            _list = std::move(other._list);
            _remove = std::exchange(other._remove, nullptr);
            _token = std::exchange(other._token, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Unsubscribe(); }

    // Ends the subscription now; later calls do nothing.
    void Unsubscribe() {
        if (const std::shared_ptr<void> list = _list.lock(); list && _remove != nullptr) {
            _remove(list.get(), _token);
        }
        _list.reset();
        _remove = nullptr;
        _token = 0;
    }

private:
    template <class... Args>
    friend class Event;
    using Remove = void (*)(void* list, uint64_t token);

    Subscription(std::weak_ptr<void> list, Remove remove, uint64_t token)
        : _list(std::move(list)), _remove(remove), _token(token) {}

    std::weak_ptr<void> _list;
    Remove _remove = nullptr;
    uint64_t _token = 0;
};

// A list of callbacks raised synchronously in subscription order. Raising walks a snapshot, so
// callbacks that subscribe or unsubscribe while the event is raised change the next raise, not
// this one. The list is copy-on-write: raising allocates nothing, except once to drop entries
// whose owners have died since the last raise.
//
// A callback that captures an object should be subscribed with that object as its owner: the
// entry then ends with the owner, is never called once the owner is destroyed (not even later
// in a raise that is under way) and no longer counts. Anything else that captures what may go
// away takes a scoped Subscription.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Token = uint64_t;

    Event() = default;
    // A copy raises the same callbacks but is a list of its own: subscriptions made on the
    // original (and their scoped ends) do not reach it.
    Event(const Event& other) { CopyFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            CopyFrom(other);
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;
    ~Event() = default;

    // For callbacks that capture nothing that can die before the event.
    Token Subscribe(Callback callback) { return Add(nullptr, std::move(callback)); }
    // Ends with owner.
    Token Subscribe(const Object& owner, Callback callback) {
        return Add(owner.anchor(), std::move(callback));
    }
    // Ends with the returned Subscription.
    Subscription SubscribeScoped(Callback callback) {
        const Token token = Add(nullptr, std::move(callback));
        return Subscription(std::weak_ptr<void>(_state), &RemoveFrom, token);
    }

    // Removes the one entry of token; false when it is not subscribed (or its owner is gone).
    bool Unsubscribe(Token token) { return _state && Remove(*_state, token); }

    void Clear() {
        if (_state) {
            _state->list.reset();
        }
    }
    // The live entries: those without an owner and those whose owner is alive.
    size_t Count() const {
        const List* list = _state ? _state->list.get() : nullptr;
        if (list == nullptr) {
            return 0;
        }
        size_t live = 0;
        for (const Entry& entry : *list) {
            live += entry.Alive() ? 1 : 0;
        }
        return live;
    }
    bool Empty() const { return Count() == 0; }

    void Raise(Args... args) const {
        if (!_state) {
            return;
        }
        // Held locally: a callback may destroy the object this event belongs to.
        const std::shared_ptr<State> state = _state;
        const std::shared_ptr<const List> snapshot = state->list;
        if (!snapshot) {
            return;
        }
        bool sawDead = false;
        for (const Entry& entry : *snapshot) {
            if (!entry.Alive()) {
                sawDead = true;
                continue;
            }
            entry.callback(args...);
        }
        if (sawDead) {
            DropDead(*state);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        Token token;
        std::shared_ptr<const Anchor> owner;  // none: lives until unsubscribed
        Callback callback;
        bool Alive() const { return !owner || owner->alive; }
    };
    using List = std::vector<Entry>;
    struct State {
        std::shared_ptr<const List> list;
        Token lastToken = 0;
    };

    Token Add(std::shared_ptr<const Anchor> owner, Callback callback) {
        if (!_state) {
            _state = std::make_shared<State>();
        }
        const Token token = ++_state->lastToken;
        auto next = LiveEntries(_state->list.get(), 0, 1);
        next->push_back(Entry{token, std::move(owner), std::move(callback)});
        _state->list = std::move(next);
        return token;
    }

    static bool Remove(State& state, Token token) {
        if (!state.list) {
            return false;
        }
        bool found = false;
        bool changed = false;
        for (const Entry& entry : *state.list) {
            if (entry.token == token) {
                found = entry.Alive();
                changed = true;
            } else if (!entry.Alive()) {
                changed = true;
            }
        }
        if (changed) {
            state.list = LiveEntries(state.list.get(), token, 0);
        }
        return found;
    }
    static void RemoveFrom(void* state, Token token) { Remove(*static_cast<State*>(state), token); }

    static void DropDead(State& state) {
        if (!state.list) {
            return;
        }
        for (const Entry& entry : *state.list) {
            if (!entry.Alive()) {
                state.list = LiveEntries(state.list.get(), 0, 0);
                return;
            }
        }
        // A raise nested in ours has dropped them already.
    }

    // A new list of the live entries of list except token's (tokens start at 1), with room for
    // spare more.
    static std::shared_ptr<List> LiveEntries(const List* list, Token without, size_t spare) {
        auto next = std::make_shared<List>();
        if (list != nullptr) {
            next->reserve(list->size() + spare);
            for (const Entry& entry : *list) {
                if (entry.token != without && entry.Alive()) {
                    next->push_back(entry);
                }
            }
        }
        return next;
    }

    void CopyFrom(const Event& other) {
        _state.reset();
        if (other._state) {
            _state = std::make_shared<State>(*other._state);
        }
    }

    // Made on the first subscription, so an event nobody listens to costs nothing.
    std::shared_ptr<State> _state;
};

}  // namespace engine
